// 1,000 handover inserts applied through the cached query, against the same
// inserts through one prepared QSqlQuery, both in one transaction, measured
// in the same run on SQLite and (when configured) PostgreSQL. After every run,
// outside the timing, the 1,000 rows are read back through a fresh connection
// and checked whole, every column as written; a run that left a row out or
// wrong fails the benchmark.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "BenchSummary.h"
#include "CentralSchema.h"
#include "TestDatabase.h"
#include "db/CachedQuery.h"
#include "db/DbError.h"
#include "schema/CentralQueries.h"
#include "schema/CentralTables.h"

using namespace qs;

namespace {

constexpr int kRows = 1000;
constexpr int kRuns = 15;
constexpr double kGoal = 1.1;
const QDateTime kWhen(QDate(2026, 12, 18), QTime(10, 0));

// Zero-padded to four digits, so 7 gives MODULO0007 and text order equals number order up to 9999.
// checkWritten() relies on this when it sorts by APLICACAO and expects row i to be application(i).
QString application(int i) { return QStringLiteral("MODULO%1").arg(i, 4, 10, QLatin1Char('0')); }

// Fills the cache one posted row at a time and writes them all with the single applyUpdates() at
// the end. Building the query and opening it count in the measured time too. The values must stay
// the same as in plain() and checkWritten().
void throughLayer(Connection& c, const QString& computer) {
  CachedQuery q(c, central::kParamutilSelect, central::paramutil(), central::paramutilUpdates());
  q.setParam("XCompStr", computer);
  q.open();
  for (int i = 0; i < kRows; ++i) {
    q.append();
    q.setField(QStringLiteral("COMP_NAME"), computer);
    q.setField(QStringLiteral("UTIL"), QStringLiteral("ANA"));
    q.setField(QStringLiteral("EMPNRO"), i % 7);
    q.setField(QStringLiteral("APLICACAO"), application(i));
    q.setField(QStringLiteral("ANO"), QStringLiteral("2026"));
    q.setField(QStringLiteral("DATA"), kWhen);
    q.setField(QStringLiteral("PASSWOR"), QStringLiteral("segredo"));
    q.post();
  }
  q.applyUpdates();
}

// The yardstick: the statement is prepared once, then only bound and executed for each row, with
// one commit for all of them. It takes its SQL from the same paramutilUpdates() that the cached
// query is given, so the ratio shows the cost of the layer and not of a different insert.
void plain(Connection& c, const QString& computer) {
  QSqlDatabase db = c.database();
  if (!db.transaction()) throw DbError(DbError::Kind::Transaction, db.lastError().text());
  QSqlQuery q(db);
  if (!q.prepare(central::paramutilUpdates().insertSql))
    throw DbError(DbError::Kind::Statement, q.lastError().text());
  for (int i = 0; i < kRows; ++i) {
    q.bindValue(QStringLiteral(":COMP_NAME"), computer);
    q.bindValue(QStringLiteral(":UTIL"), QStringLiteral("ANA"));
    q.bindValue(QStringLiteral(":EMPNRO"), i % 7);
    q.bindValue(QStringLiteral(":APLICACAO"), application(i));
    q.bindValue(QStringLiteral(":ANO"), QStringLiteral("2026"));
    q.bindValue(QStringLiteral(":DATA"), kWhen);
    q.bindValue(QStringLiteral(":PASSWOR"), QStringLiteral("segredo"));
    if (!q.exec()) throw DbError(DbError::Kind::Statement, q.lastError().text());
  }
  if (!db.commit()) throw DbError(DbError::Kind::Transaction, db.lastError().text());
}

// The rows of `computer` as a fresh connection reads them: kRows, each with
// every column as both sides write it. Throws on the first difference.
void checkWritten(TestDatabase& db, const QString& computer) {
  auto reader = db.openAnother();
  QSqlQuery q(reader->database());
  q.setForwardOnly(true);
  if (!q.prepare(QStringLiteral("SELECT COMP_NAME, UTIL, EMPNRO, APLICACAO, ANO, DATA, PASSWOR "
                                "FROM PARAMUTIL WHERE COMP_NAME = :c ORDER BY APLICACAO")))
    throw DbError(DbError::Kind::Statement, q.lastError().text());
  q.bindValue(QStringLiteral(":c"), computer);
  if (!q.exec()) throw DbError(DbError::Kind::Statement, q.lastError().text());
  int i = 0;
  for (; q.next(); ++i) {
    const bool whole =
        i < kRows && q.value(0).toString() == computer &&
        q.value(1).toString() == QLatin1String("ANA") && q.value(2).toInt() == i % 7 &&
        q.value(3).toString() == application(i) && q.value(4).toString() == QLatin1String("2026") &&
        q.value(5).toDateTime() == kWhen && q.value(6).toString() == QLatin1String("segredo");
    if (!whole)
      throw DbError(DbError::Kind::Data,
                    QStringLiteral("%1: row %2 was not written as given").arg(computer).arg(i));
  }
  if (i != kRows)
    throw DbError(DbError::Kind::Data,
                  QStringLiteral("%1: %2 rows written, not %3").arg(computer).arg(i).arg(kRows));
}

// Sorts its own copy, so the caller's order stays. The list must not be empty; with 15 runs it
// takes index 7, the true middle, while an even count would give the upper of the two middle
// values.
double median(QVector<double> values) {
  std::sort(values.begin(), values.end());
  return values.at(values.size() / 2);
}

void bench(const QString& engine) {
  TestDatabase db(engine);
  Connection& c = db.connection();
  CentralSchema::create(c, 9, false);
  QVector<double> layer, baseline;
  auto measure = [&](const std::function<void(Connection&, const QString&)>& run,
                     const QString& computer) {
    c.execute("DELETE FROM PARAMUTIL");
    QElapsedTimer timer;
    timer.start();
    run(c, computer);
    const double ms = timer.nsecsElapsed() / 1e6;
    checkWritten(db, computer);
    return ms;
  };
  measure(throughLayer, "AQUECER-A");  // warm caches and the server
  measure(plain, "AQUECER-B");
  for (int run = 0; run < kRuns; ++run) {
    // Alternate which goes first so neither always finds the warmer cache.
    if (run % 2 == 0) {
      layer << measure(throughLayer, "PC-LAYER");
      baseline << measure(plain, "PC-PLAIN");
    } else {
      baseline << measure(plain, "PC-PLAIN");
      layer << measure(throughLayer, "PC-LAYER");
    }
  }
  const double l = median(layer);
  const double p = median(baseline);
  std::printf("%s: layer %.3f ms, plain %.3f ms, ratio %.3f, every run's %d rows checked\n",
              qPrintable(engine), l, p, l / p, kRows);
  printSummary("bench_cached_apply", engine + QStringLiteral(" 1000 inserts applied"), kGoal,
               l / p);
}

}  // namespace

// SQLite is always measured; without PostgreSQL the reason is printed and the exit code stays 0. A
// DbError from either engine ends the program with 1, so a failure on SQLite means PostgreSQL is
// not tried.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  try {
    bench("sqlite");
    QString reason;
    if (TestDatabase::postgresAvailable(&reason))
      bench("postgresql");
    else
      std::printf("postgresql: not measured (%s)\n", qPrintable(reason));
  } catch (const DbError& e) {
    std::fprintf(stderr, "bench_cached_apply: %s\n", qPrintable(e.text()));
    return 1;
  }
  return 0;
}
