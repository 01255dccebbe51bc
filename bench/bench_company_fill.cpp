// The company list of a user who works in 100,000 companies, filled as a user
// fills it: the real main window offscreen, the user's name typed, and Enter
// posted to the user field, so that the key and everything after it run from
// the event loop. From just before the key until the list holds every row,
// a timer of no interval marks each turn of the event loop; the figure is
// the longest stretch between two turns, the time the window could answer
// nothing (no key, no click, no paint). Also the time to the first row shown
// current and to the last row.
//
// Against, in the same process and the same run, a plain fill of a plain
// window: a QTableView over a table model of its own, filled in one go from
// a forward-only QSqlQuery of the same statement, every column of every row
// kept as a QVector<QVariant>, started by an event posted the same way; its
// longest stretch is the whole fill. The two take turns, five fills each;
// the figures are the medians.
//
// After each fill the work is checked: the menu's list holds every company,
// each row in the order of the names, the first one current and its buttons
// shown; the plain table holds every row.
#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "BenchSummary.h"
#include "CompanyRows.h"
#include "LoginRows.h"
#include "MenuStation.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "login/CompanyGrid.h"
#include "login/LoginSequence.h"
#include "schema/CentralQueries.h"
#include "schema/CentralTables.h"
#include "session/MenuSession.h"

using namespace qs;
using namespace qs::CompanyRows;

namespace {

constexpr int kCompanies = 100000;
constexpr int kRuns = 5;
constexpr double kFrameMs = 1000.0 / 60.0;
bool failed = false;

void check(bool ok, const QString& what) {
  if (ok) return;
  std::fprintf(stderr, "bench_company_fill: CHECK FAILED: %s\n", qPrintable(what));
  failed = true;
}

double median(QVector<double> values) {
  std::sort(values.begin(), values.end());
  return values.at(values.size() / 2);
}

// The longest time between two turns of the event loop while it runs until
// `done`, from the start; and when `reached` first held, and `done`.
struct Stretches {
  double longestMs = 0;
  double firstMs = -1;  // `reached` first true
  double doneMs = -1;
};

Stretches runLoopUntil(const std::function<void()>& start, const std::function<bool()>& reached,
                       const std::function<bool()>& done) {
  Stretches s;
  QElapsedTimer clock;
  qint64 last = 0;
  QTimer turn;
  turn.setInterval(0);
  QObject::connect(&turn, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    s.longestMs = std::max(s.longestMs, (now - last) / 1e6);
    last = now;
    if (s.firstMs < 0 && reached()) s.firstMs = now / 1e6;
  });
  turn.start();
  clock.start();
  start();
  while (!done() && clock.elapsed() < 120000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
  // The stretch that ends with the last rows, up to the loop's next turn.
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  s.doneMs = clock.nsecsElapsed() / 1e6;
  turn.stop();
  return s;
}

void postEnter(QWidget* to) {
  QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
  QCoreApplication::postEvent(to,
                              new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
}

// ---- the plain window ---------------------------------------------------------

class PlainRows : public QAbstractTableModel {
 public:
  void setRows(QVector<QVector<QVariant>> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
  }
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : int(rows_.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : 2;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole) return {};
    return rows_.at(index.row()).value(index.column() == 0 ? name_ : number_);
  }
  int name_ = 0, number_ = 0;

 private:
  QVector<QVector<QVariant>> rows_;
};

void plainFill(Connection& c, PlainRows& model, QTableView& view) {
  QSqlQuery q(c.database());
  q.setForwardOnly(true);
  if (!q.prepare(QString::fromLatin1(central::kUtilemprSelect)))
    throw DbError(DbError::Kind::Statement, q.lastError().text());
  q.bindValue(QStringLiteral(":WUtil"), user());
  if (!q.exec()) throw DbError(DbError::Kind::Statement, q.lastError().text());
  const QSqlRecord record = q.record();
  const int columns = record.count();
  model.name_ = record.indexOf(QStringLiteral("EMPNOME"));
  model.number_ = record.indexOf(QStringLiteral("EMPRESA"));
  QVector<QVector<QVariant>> rows;
  while (q.next()) {
    QVector<QVariant> row(columns);
    for (int i = 0; i < columns; ++i) row[i] = q.value(i);
    rows.append(std::move(row));
  }
  model.setRows(std::move(rows));
  view.selectRow(0);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  try {
    MenuStation s;
    Connection& c = s.db.connection();
    fill(c, central::empresas(), empresasValue, 1, kCompanies);
    fill(c, central::utilempr(), utilemprValue, 1, kCompanies);
    LoginRows::addCredentials(c, user(), 1, QStringLiteral("bench"));

    MenuGeralForm& form = s.start();
    auto* userField = s.find<QLineEdit>(QStringLiteral("Edit_Utilizador"));
    auto* grid = s.find<CompanyGrid>(QStringLiteral("DBGrid1"));
    Query& list = form.session()->login()->companyList();

    auto plainConnection = s.db.openAnother();
    PlainRows plainRows;
    QTableView plainView;
    plainView.setModel(&plainRows);
    plainView.resize(465, 192);
    plainView.show();

    QVector<double> menuLongest, menuFirst, menuDone, plainLongest, plainDone;
    // The names as the database orders them (company 100000 sorts before
    // 10001), with their numbers.
    QVector<int> order(kCompanies);
    for (int k = 0; k < kCompanies; ++k) order[k] = k + 1;
    std::sort(order.begin(), order.end(),
              [](int a, int b) { return companyName(a) < companyName(b); });

    auto menuRun = [&] {
      form.activateWindow();
      check(QTest::qWaitForWindowActive(&form), QStringLiteral("the menu did not become active"));
      userField->setFocus();
      check(QTest::qWaitFor([&] { return QApplication::focusWidget() == userField; }),
            QStringLiteral("the user field did not take the focus"));
      if (userField->text().isEmpty()) QTest::keyClicks(userField, user());
      check(grid->model()->rowCount() == 0, QStringLiteral("entering the user field left rows"));
      const Stretches st = runLoopUntil(
          [&] { postEnter(userField); },
          [&] { return grid->currentIndex().row() == 0 && !s.visibleButtons().isEmpty(); },
          [&] { return QApplication::focusWidget() != userField && !list.isFilling(); });
      menuLongest << st.longestMs;
      menuFirst << st.firstMs;
      menuDone << st.doneMs;
      // Every company, in the order of the names, the first current.
      QAbstractItemModel* m = grid->model();
      check(
          m->rowCount() == kCompanies,
          QStringLiteral("the list shows %1 companies, not %2").arg(m->rowCount()).arg(kCompanies));
      int misplaced = 0;
      for (int row = 0; row < m->rowCount(); ++row)
        if (m->index(row, 0).data().toString() != companyName(order[row]) ||
            m->index(row, 1).data().toInt() != order[row])
          ++misplaced;
      check(misplaced == 0, QStringLiteral("%1 rows out of their place").arg(misplaced));
      check(grid->currentIndex().row() == 0 && list.currentRow() == 0 &&
                form.session()->loginState().currentCompanyNumber == order[0],
            QStringLiteral("the first company is not current"));
      check(!s.visibleButtons().isEmpty(), QStringLiteral("no module button shown"));
      check(s.prompter.messages.isEmpty(),
            QStringLiteral("the menu said: %1").arg(s.prompter.messages.join("; ")));
    };
    auto plainRun = [&] {
      plainRows.setRows({});
      bool filled = false;
      const Stretches st = runLoopUntil(
          [&] {
            QTimer::singleShot(0, &plainView, [&] {
              plainFill(*plainConnection, plainRows, plainView);
              filled = true;
            });
          },
          [&] { return filled; }, [&] { return filled; });
      plainLongest << st.longestMs;
      plainDone << st.doneMs;
      check(plainRows.rowCount() == kCompanies,
            QStringLiteral("the plain table holds %1 rows").arg(plainRows.rowCount()));
      check(plainRows.index(kCompanies - 1, 0).data().toString() ==
                companyName(order[kCompanies - 1]),
            QStringLiteral("the plain table's last row is not the last company"));
    };
    for (int run = 0; run < kRuns; ++run) {
      if (run % 2) {
        plainRun();
        menuRun();
      } else {
        menuRun();
        plainRun();
      }
    }

    const double menu = median(menuLongest), plain = median(plainLongest);
    std::printf("company list of %d companies, filled from Enter in the user field:\n", kCompanies);
    std::printf(
        "  menu:  longest stretch without events %s ms (worst %s), first company shown "
        "%s ms, last row %s ms\n",
        qPrintable(threeDecimals(menu)),
        qPrintable(threeDecimals(*std::max_element(menuLongest.begin(), menuLongest.end()))),
        qPrintable(threeDecimals(median(menuFirst))), qPrintable(threeDecimals(median(menuDone))));
    std::printf("  plain: longest stretch without events %s ms, last row %s ms\n",
                qPrintable(threeDecimals(plain)), qPrintable(threeDecimals(median(plainDone))));
    QStringList each;
    for (int run = 0; run < kRuns; ++run)
      each << threeDecimals(menuLongest[run]) + " / " + threeDecimals(plainLongest[run]);
    std::printf("  each run's longest stretch, menu / plain ms: %s\n", qPrintable(each.join(", ")));
    std::printf("  ratio of the longest stretches, menu / plain: %s\n",
                qPrintable(threeDecimals(menu / plain)));
    printSummary(
        "bench_company_fill",
        QStringLiteral("longest stretch without events filling %1 companies, ms").arg(kCompanies),
        kFrameMs, menu);
  } catch (const DbError& e) {
    std::fprintf(stderr, "bench_company_fill: %s\n", qPrintable(e.text()));
    return 1;
  }
  return failed ? 1 : 0;
}
