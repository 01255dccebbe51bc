// The memory EMPRESAS takes in the menu with 100,000 companies: the cached
// query as start-up opens it (SELECT *, every column filled as a company's
// record holds it), the heap it keeps once open, per company. Against, in
// the same run and from the same table, the rows as a QVector<QVariant> per
// row read by a plain forward-only QSqlQuery and kept. On SQLite, and on
// PostgreSQL when QS_TEST_PG_* name a server.
//
// The work is checked: every value of every company reads back from the
// query as it was written, and the plain rows hold every company.
#include <QCoreApplication>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>

#include "BenchSummary.h"
#include "CentralSchema.h"
#include "CompanyRows.h"
#include "TestDatabase.h"
#include "db/CachedQuery.h"
#include "db/DbError.h"
#include "schema/CentralQueries.h"
#include "schema/CentralTables.h"

using namespace qs;
using namespace qs::CompanyRows;

namespace {

constexpr int kCompanies = 100000;
// The bytes per company against the QVariant rows'.
constexpr double kGoal = 0.25;
bool failed = false;

void check(bool ok, const QString& what) {
  if (ok) return;
  std::fprintf(stderr, "bench_empresas_memory: CHECK FAILED: %s\n", qPrintable(what));
  failed = true;
}

QVector<QVector<QVariant>> plainRows(Connection& c) {
  QSqlQuery q(c.database());
  q.setForwardOnly(true);
  if (!q.exec(central::empresasSelect(false)))
    throw DbError(DbError::Kind::Statement, q.lastError().text());
  const int columns = q.record().count();
  QVector<QVector<QVariant>> rows;
  while (q.next()) {
    QVector<QVariant> row(columns);
    for (int i = 0; i < columns; ++i) row[i] = q.value(i);
    rows.append(std::move(row));
  }
  return rows;
}

void measure(const QString& engine) {
  TestDatabase db(engine);
  Connection& c = db.connection();
  CentralSchema::create(c, 9, true);
  fill(c, central::empresas(), empresasValue, 1, kCompanies);

  // Each side measured from the heap as the other left it, emptied.
  qint64 layer = 0, plain = 0;
  int columns = 0;
  {
    CachedQuery q(c, central::empresasSelect(false), central::empresas(),
                  central::empresasUpdates(false));
    q.requireColumns(central::empresasColumns(false));
    const qint64 before = heapInUse();
    q.open();
    layer = heapInUse() - before;
    columns = int(q.columnNames().size());
    check(q.rowCount() == kCompanies,
          QStringLiteral("%1: EMPRESAS read %2 rows").arg(engine).arg(q.rowCount()));
    int wrong = 0;
    QString first;
    for (int row = 0; row < q.rowCount(); ++row) {
      const int n = q.value(row, QStringLiteral("EMPNRO")).toInt();
      for (const ColumnDef& column : central::empresas().columns) {
        if (q.columnIndex(column.name) < 0) continue;
        const QVariant read = q.value(row, column.name);
        if (sameAsWritten(read, empresasValue(column, n))) continue;
        if (wrong++ == 0)
          first = QStringLiteral("company %1, %2 reads \"%3\"")
                      .arg(n)
                      .arg(column.name, read.toString());
      }
    }
    check(wrong == 0, QStringLiteral("%1: %2 values read otherwise than written; first %3")
                          .arg(engine)
                          .arg(wrong)
                          .arg(first));
  }
  {
    const qint64 before = heapInUse();
    const QVector<QVector<QVariant>> rows = plainRows(c);
    plain = heapInUse() - before;
    check(rows.size() == kCompanies,
          QStringLiteral("%1: the plain read holds %2 rows").arg(engine).arg(rows.size()));
  }
  const double perLayer = double(layer) / kCompanies, perPlain = double(plain) / kCompanies;
  std::printf(
      "%-10s EMPRESAS, %d companies x %d columns: %s B per company kept by the menu, %s B by "
      "QVariant rows; ratio %s\n",
      qPrintable(engine), kCompanies, columns, qPrintable(threeDecimals(perLayer)),
      qPrintable(threeDecimals(perPlain)), qPrintable(threeDecimals(perLayer / perPlain)));
  printSummary("bench_empresas_memory",
               QStringLiteral("%1 EMPRESAS bytes per company at %2 against QVariant rows")
                   .arg(engine)
                   .arg(kCompanies),
               kGoal, perLayer / perPlain);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  try {
    measure(QStringLiteral("sqlite"));
    if (TestDatabase::postgresConfigured()) {
      QString reason;
      if (!TestDatabase::postgresAvailable(&reason))
        throw DbError(DbError::Kind::Connection, reason);
      measure(QStringLiteral("postgresql"));
    } else {
      std::printf("PostgreSQL: left out (QS_TEST_PG_HOST not set)\n");
    }
  } catch (const DbError& e) {
    std::fprintf(stderr, "bench_empresas_memory: %s\n", qPrintable(e.text()));
    return 1;
  }
  return failed ? 1 : 0;
}
