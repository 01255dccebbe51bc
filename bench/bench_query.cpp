// Opening the two large central queries through the database layer, as the
// program opens them: EMPRESAS (SELECT *, the cached query of start-up) and a
// user's UTILEMPR company list, 1,000 and 10,000 rows with every column
// filled. Against, in the same run, a plain forward-only QSqlQuery that reads
// every column of every row into a QVector<QVariant> per row and keeps them.
// On SQLite, and on PostgreSQL when QS_TEST_PG_* name a server. Two figures
// each: the first run, the one a user has at start-up and at the list fill (a
// fresh connection and a fresh query, the heap given back to the system
// before it; five of each side in turn), and the warm median. Also prints the
// heap the layer keeps per row against the bytes of the row's values.
//
// Then, through the real main window offscreen, at 10, 1,000, 10,000 and
// 100,000 companies: start-up to the login, painted, and the company list of
// a user with that many companies, from leaving the user field to the window
// painted; the first run and the warm median of each, and the process's peak
// memory. The cost per company above the 10-company station shows whether the
// growth stays linear: at 100,000 it is held against the cost at 1,000.
#include <malloc.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "BenchSummary.h"
#include "CentralSchema.h"
#include "CompanyRows.h"
#include "LoginRows.h"
#include "MenuStation.h"
#include "TestDatabase.h"
#include "app/MenuForms.h"
#include "db/CachedQuery.h"
#include "db/DbError.h"
#include "login/CompanyGrid.h"
#include "login/LoginSequence.h"
#include "schema/CentralQueries.h"
#include "schema/CentralTables.h"
#include "session/MenuSession.h"

using namespace qs;
using namespace qs::CompanyRows;

namespace {

constexpr double kTarget = 1.3;
constexpr int kFirstRuns = 5;
// The cost of one more company at 100,000 against that at 1,000.
constexpr double kLinearTarget = 1.3;
const QString kUser = CompanyRows::user();
bool failed = false;

void check(bool ok, const QString& what) {
  if (ok) return;
  std::fprintf(stderr, "bench_query: CHECK FAILED: %s\n", qPrintable(what));
  failed = true;
}

double median(QVector<double> values) {
  std::sort(values.begin(), values.end());
  return values.at(values.size() / 2);
}

double low(const QVector<double>& values) {
  return *std::min_element(values.begin(), values.end());
}
double high(const QVector<double>& values) {
  return *std::max_element(values.begin(), values.end());
}

// The bytes of a row's values: texts in UTF-8, numbers and date-times at
// their size (4 for an integer, 8 for money, floats and date-times).
qint64 valueBytes(const QVariant& v) {
  if (v.isNull()) return 0;
  switch (v.metaType().id()) {
    case QMetaType::Int:
      return 4;
    case QMetaType::QString:
      return v.toString().toUtf8().size();
    default:
      return 8;
  }
}

// ---- the query measurements --------------------------------------------------

struct Case {
  const char* title;
  const TableDef& table;
  ValueOf valueOf;
  std::function<std::unique_ptr<Query>(Connection&)> make;  // as the program makes it
  QString plainSql;
  // The row that number n (from 1) should be at.
  std::function<int(int n, int rows)> rowOf;
};

std::unique_ptr<Query> makeEmpresas(Connection& c) {
  auto q = std::make_unique<CachedQuery>(c, central::empresasSelect(false), central::empresas(),
                                         central::empresasUpdates(false));
  q->requireColumns(central::empresasColumns(false));
  return q;
}

std::unique_ptr<Query> makeCompanyList(Connection& c) {
  auto q = std::make_unique<Query>(c, QString::fromLatin1(central::kUtilemprSelect),
                                   &central::utilempr());
  q->requireColumns(central::utilempr().columnNames());
  q->setParam(QStringLiteral("WUtil"), kUser);
  return q;
}

// The plain way: every column of every row into a vector of its own, kept.
QVector<QVector<QVariant>> plainRead(Connection& c, const QString& sql) {
  QSqlQuery q(c.database());
  q.setForwardOnly(true);
  if (!q.prepare(sql)) throw DbError(DbError::Kind::Statement, q.lastError().text());
  if (sql.contains(QLatin1String(":WUtil"))) q.bindValue(QStringLiteral(":WUtil"), kUser);
  if (!q.exec()) throw DbError(DbError::Kind::Statement, q.lastError().text());
  const int columns = q.record().count();
  QVector<QVector<QVariant>> rows;
  while (q.next()) {
    QVector<QVariant> row(columns);
    for (int i = 0; i < columns; ++i) row[i] = q.value(i);
    rows.append(row);
  }
  return rows;
}

void checkRows(const Query& q, const Case& k, int rows) {
  check(q.rowCount() == rows,
        QStringLiteral("%1: %2 rows, not %3").arg(k.title).arg(q.rowCount()).arg(rows));
  if (q.rowCount() != rows) return;
  for (int n : {1, rows / 2, rows - 7, rows}) {
    const int row = k.rowOf(n, rows);
    for (const ColumnDef& column : k.table.columns) {
      if (q.columnIndex(column.name) < 0) continue;
      const QVariant read = q.value(row, column.name);
      check(sameAsWritten(read, k.valueOf(column, n)),
            QStringLiteral("%1: row %2, %3 reads \"%4\" (%5), not \"%6\"")
                .arg(k.title)
                .arg(row)
                .arg(column.name, read.toString(), QString::fromLatin1(read.typeName()),
                     k.valueOf(column, n).toString()));
    }
  }
}

// The first open through the layer and the first plain read, each on a
// connection of its own with a query made afresh, the heap trimmed first as a
// process starts with it: kFirstRuns of each, taking turns at going first.
void measureFirstRuns(TestDatabase& db, const Case& k, int rows, QVector<double>& layer,
                      QVector<double>& plain) {
  QElapsedTimer timer;
  auto throughLayer = [&] {
    auto fresh = db.openAnother();
    std::unique_ptr<Query> q = k.make(*fresh);
    malloc_trim(0);
    timer.start();
    q->open();
    layer << timer.nsecsElapsed() / 1e6;
    checkRows(*q, k, rows);
  };
  auto plainly = [&] {
    auto fresh = db.openAnother();
    malloc_trim(0);
    timer.start();
    const QVector<QVector<QVariant>> read = plainRead(*fresh, k.plainSql);
    plain << timer.nsecsElapsed() / 1e6;
    check(read.size() == rows,
          QStringLiteral("%1 plain first run: %2 rows").arg(k.title).arg(read.size()));
  };
  for (int run = 0; run < kFirstRuns; ++run) {
    if (run % 2) {
      plainly();
      throughLayer();
    } else {
      throughLayer();
      plainly();
    }
  }
}

void measureCase(TestDatabase& db, const Case& k, int rows, const QString& engine) {
  Connection& c = db.connection();
  QVector<double> layerFirst, plainFirstMs;
  measureFirstRuns(db, k, rows, layerFirst, plainFirstMs);
  std::unique_ptr<Query> q = k.make(c);
  const int runs = rows <= 1000 ? 21 : 9;
  QVector<double> layer, plain;
  QElapsedTimer timer;
  int plainRows = 0;
  QString plainFirst;
  auto throughLayer = [&] {
    q->close();
    timer.start();
    q->open();
    layer << timer.nsecsElapsed() / 1e6;
  };
  // Each side keeps its rows until it reads again, and frees them just before:
  // both start from a heap in the same state.
  QVector<QVector<QVariant>> read;
  auto plainly = [&] {
    read = {};
    timer.start();
    read = plainRead(c, k.plainSql);
    plain << timer.nsecsElapsed() / 1e6;
    plainRows = int(read.size());
    plainFirst = read.isEmpty() ? QString() : read.at(k.rowOf(1, rows)).value(1).toString();
  };
  throughLayer();  // warm the caches, the server and the page cache
  plainly();
  layer.clear();
  plain.clear();
  for (int run = 0; run < runs; ++run) {
    // Alternate which goes first so neither always finds the warmer cache.
    if (run % 2) {
      throughLayer();
      plainly();
    } else {
      plainly();
      throughLayer();
    }
  }
  checkRows(*q, k, rows);
  check(plainRows == rows, QStringLiteral("%1 plain: %2 rows").arg(k.title).arg(plainRows));
  check(!plainFirst.isEmpty(), QStringLiteral("%1 plain: no value read").arg(k.title));

  // The heap the rows keep: what the open adds and keeps, the statement gone.
  q->close();
  read = {};
  const qint64 before = heapInUse();
  q->open();
  const qint64 kept = heapInUse() - before;
  qint64 bytes = 0;
  for (int row = 0; row < q->rowCount(); ++row)
    for (const QString& column : q->columnNames()) bytes += valueBytes(q->value(row, column));
  q->close();
  const qint64 plainBefore = heapInUse();
  qint64 plainKept = 0;
  {
    const QVector<QVector<QVariant>> held = plainRead(c, k.plainSql);
    plainKept = heapInUse() - plainBefore;
  }

  const double l = median(layer), p = median(plain);
  const double lf = median(layerFirst), pf = median(plainFirstMs);
  std::printf(
      "%-10s %-8s %6d rows x %d: first run: layer %8.3f ms [%.3f-%.3f], plain %8.3f ms "
      "[%.3f-%.3f], ratio %.3f; the very first: layer %.3f ms, then plain %.3f ms\n",
      qPrintable(engine), k.title, rows, int(q->columnNames().size()), lf, low(layerFirst),
      high(layerFirst), pf, low(plainFirstMs), high(plainFirstMs), lf / pf, layerFirst.first(),
      plainFirstMs.first());
  std::printf(
      "%-10s %-8s %6d rows x %d: warm:      layer %8.3f ms [%.3f-%.3f], plain %8.3f ms "
      "[%.3f-%.3f], ratio %.3f\n",
      qPrintable(engine), k.title, rows, int(q->columnNames().size()), l, low(layer), high(layer),
      p, low(plain), high(plain), l / p);
  const QString figure = QStringLiteral("%1 %2 %3 rows").arg(engine, k.title).arg(rows);
  printSummary("bench_query", figure + QStringLiteral(" first run"), kTarget, lf / pf);
  printSummary("bench_query", figure + QStringLiteral(" warm"), kTarget, l / p);
  std::printf(
      "%-10s %-8s %6d rows: memory per row %.0f B kept by the layer, %.0f B by the plain "
      "rows, for %.0f B of values\n",
      qPrintable(engine), k.title, rows, double(kept) / rows, double(plainKept) / rows,
      double(bytes) / rows);
}

void benchQueries(const QString& engine) {
  const Case cases[] = {
      {"EMPRESAS", central::empresas(), empresasValue, makeEmpresas,
       QStringLiteral("SELECT * FROM EMPRESAS"), [](int n, int) { return n - 1; }},
      // Ordered by EMPNOME, which the zero-padded number orders too.
      {"UTILEMPR", central::utilempr(), utilemprValue, makeCompanyList,
       QString::fromLatin1(central::kUtilemprSelect), [](int n, int) { return n - 1; }},
  };
  for (int rows : {1000, 10000}) {
    TestDatabase db(engine);
    Connection& c = db.connection();
    CentralSchema::create(c, 9, false);
    fill(c, central::empresas(), empresasValue, 1, rows);
    // Another user's rows around the benchmark's, so the WHERE has work.
    fill(c, central::utilempr(), utilemprValue, 1, rows);
    c.execute(QStringLiteral(
        "INSERT INTO UTILEMPR (EMPNOME, EMPRESA, UTIL) VALUES ('Outra', 1, 'OUTRO')"));
    for (const Case& k : cases) measureCase(db, k, rows, engine);
  }
}

// ---- start-up and the company list -----------------------------------------

void processUntil(const std::function<bool()>& done) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < 60000) QCoreApplication::processEvents();
}

// The process's peak resident memory in KiB since the last resetPeak().
qint64 peakKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6));
  return -1;
}

// Starts the peak over from the memory in use now (Linux 4.0 and later).
void resetPeak() {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
}

// The first run and the warm ones of one measurement.
struct Runs {
  double first = 0;
  QVector<double> warm;
};

// Start-up of the real main window to its login state, painted.
Runs startUps(MenuStation& s, int companies, int runs) {
  Runs times;
  QElapsedTimer timer;
  for (int run = 0; run < runs; ++run) {
    timer.start();
    MenuForms forms = MenuForms::create(s.variant, s.root, s.prompter, s.clock, s.starter);
    forms.form->show();
    processUntil([&] { return forms.form->startupDone(); });
    forms.form->repaint();
    const double ms = timer.nsecsElapsed() / 1e6;
    (run == 0 ? times.first : times.warm.emplace_back()) = ms;
    check(
        forms.form->loginReady(),
        QStringLiteral("start-up did not reach the login: %1").arg(s.prompter.messages.join("; ")));
    check(forms.form->session() && forms.form->session()->login() &&
              forms.form->session()->login()->companies().rowCount() == companies,
          QStringLiteral("start-up did not read %1 companies").arg(companies));
    forms.form.reset();  // before its schema module
  }
  return times;
}

// Leaving the user field with the user's name typed: the list opens and the
// window is painted with its first company current.
Runs listFills(MenuStation& s, int companies, int runs) {
  MenuGeralForm& form = s.start();
  auto* user = s.find<QLineEdit>(QStringLiteral("Edit_Utilizador"));
  auto* grid = s.find<CompanyGrid>(QStringLiteral("DBGrid1"));
  Runs times;
  QElapsedTimer timer;
  for (int run = 0; run < runs; ++run) {
    user->setFocus();
    processUntil([&] { return QApplication::focusWidget() == user; });
    if (user->text().isEmpty()) QTest::keyClicks(user, kUser);
    check(grid->model()->rowCount() == 0, QStringLiteral("entering the user field left rows"));
    timer.start();
    QTest::keyClick(user, Qt::Key_Return);
    // The list fills between events, up to its last row.
    processUntil([&] { return !form.session()->login()->companyList().isFilling(); });
    form.repaint();
    const double ms = timer.nsecsElapsed() / 1e6;
    (run == 0 ? times.first : times.warm.emplace_back()) = ms;
    check(grid->model()->rowCount() == companies,
          QStringLiteral("the list shows %1 companies, not %2")
              .arg(grid->model()->rowCount())
              .arg(companies));
    check(grid->currentIndex().row() == 0 &&
              grid->model()->index(0, 0).data().toString() == companyName(1),
          QStringLiteral("the list's first company is not current"));
    check(!s.visibleButtons().isEmpty(), QStringLiteral("no module button shown"));
  }
  return times;
}

struct Scale {
  int companies;
  Runs start, list;
  qint64 peakKiB;  // start-up and list fill at this size, above the memory in use before
};

void benchStartUpAndList() {
  auto withCompanies = [](MenuStation& s, int companies) {
    Connection& c = s.db.connection();
    fill(c, central::empresas(), empresasValue, 1, companies);
    fill(c, central::utilempr(), utilemprValue, 1, companies);
    LoginRows::addCredentials(c, kUser, 1, QStringLiteral("bench"));
  };
  // One untimed start first: the plugins and fonts are loaded once per process.
  {
    MenuStation s;
    withCompanies(s, 10);
    startUps(s, 10, 1);
  }
  QVector<Scale> scales;
  for (int companies : {10, 1000, 10000, 100000}) {
    Scale scale{companies, {}, {}, 0};
    MenuStation s;
    withCompanies(s, companies);
    const int runs = companies >= 100000 ? 4 : 8;
    resetPeak();
    const qint64 before = peakKiB();
    scale.start = startUps(s, companies, runs);
    scale.list = listFills(s, companies, runs);
    scale.peakKiB = peakKiB() - before;
    scales << scale;
  }
  std::printf(
      "start-up to the login and the company list filled, painted; peak memory above "
      "the station's before:\n");
  std::printf("%9s %27s %27s %10s\n", "companies", "start-up first / warm ms",
              "list first / warm ms", "peak MiB");
  for (const Scale& k : scales)
    std::printf("%9d %13.3f / %11.3f %13.3f / %11.3f %10.3f\n", k.companies, k.start.first,
                median(k.start.warm), k.list.first, median(k.list.warm), k.peakKiB / 1024.0);
  // The cost of one company more, above the 10-company station.
  const Scale& base = scales.first();
  auto perCompany = [&](const Scale& k, auto value) {
    return (value(k) - value(base)) / (k.companies - base.companies);
  };
  auto startFirst = [](const Scale& k) { return k.start.first; };
  auto startWarm = [](const Scale& k) { return median(k.start.warm); };
  auto listFirst = [](const Scale& k) { return k.list.first; };
  auto listWarm = [](const Scale& k) { return median(k.list.warm); };
  auto peak = [](const Scale& k) { return double(k.peakKiB); };
  std::printf("%9s %27s %27s %10s\n", "per row", "start-up first / warm us", "list first / warm us",
              "peak KiB");
  for (int i = 1; i < scales.size(); ++i) {
    const Scale& k = scales[i];
    std::printf("%9d %13.3f / %11.3f %13.3f / %11.3f %10.3f\n", k.companies,
                1000 * perCompany(k, startFirst), 1000 * perCompany(k, startWarm),
                1000 * perCompany(k, listFirst), 1000 * perCompany(k, listWarm),
                perCompany(k, peak));
  }
  const Scale& small = scales[1];
  const Scale& large = scales.last();
  const struct {
    const char* figure;
    double (*value)(const Scale&);
  } linear[] = {{"start-up first run", startFirst},
                {"start-up warm", startWarm},
                {"company list first run", listFirst},
                {"company list warm", listWarm},
                {"peak memory", peak}};
  for (const auto& l : linear)
    printSummary("bench_query",
                 QStringLiteral("%1 per company at %2 against %3")
                     .arg(QLatin1String(l.figure))
                     .arg(large.companies)
                     .arg(small.companies),
                 kLinearTarget, perCompany(large, l.value) / perCompany(small, l.value));
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  try {
    benchQueries(QStringLiteral("sqlite"));
    if (TestDatabase::postgresConfigured()) {
      QString reason;
      if (!TestDatabase::postgresAvailable(&reason))
        throw DbError(DbError::Kind::Connection, reason);
      benchQueries(QStringLiteral("postgresql"));
    } else {
      std::printf("PostgreSQL: left out (QS_TEST_PG_HOST not set)\n");
    }
    benchStartUpAndList();
  } catch (const DbError& e) {
    std::fprintf(stderr, "bench_query: %s\n", qPrintable(e.text()));
    return 1;
  }
  return failed ? 1 : 0;
}
