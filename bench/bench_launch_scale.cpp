// A click on a module button of the real main window, as bench_launch makes
// it: the button's handler, the update step that reads VERSAO and VERSAOLOCAL
// again (both at one version: no copy), the handover row, the alias file and
// the start of the module, a tiny program, for real through the program's
// starter; the click ends when the module's process exists. On a SQLite
// workstation whose user works in 100,000 companies, against the same click on
// one whose user works in 3, in the same run.
//
// Each station is a process of its own (this program, --station N), so that
// each click is made by a menu holding what it has read: the large one's
// company list and EMPRESAS take hundreds of MiB, and a start that copied the
// menu's memory or its page tables, as a fork does, would grow with them. The
// two take turns click by click, which goes first changing from pair to pair;
// the figure is the median of the per-pair ratios, with its spread, and
// beside it the same for the start alone (the program's starter, within the
// click).
//
// On the station as start-up leaves it, EMPRESAS with its index by EMPNRO,
// by which the click reads the company's row again; and, held against no
// goal, on one whose index was dropped after start-up, as a login that may
// not make it leaves the table: every click then reads the whole table.
// And for comparison, QProcess::startDetached of the same program in the two
// processes of the first pair: a start through fork.
//
// Afterwards each station checks its work: every click started the module,
// PARAMUTIL holds this computer's one handover row of the module for the
// company clicked, the alias file names the company's server, and nothing was
// shown to the user.
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSocketNotifier>
#include <QTest>
#include <QToolButton>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

#include "BenchSummary.h"
#include "ClickStation.h"
#include "CompanyRows.h"
#include "LoginRows.h"
#include "Spread.h"
#include "TakingTurns.h"
#include "db/CachedQuery.h"
#include "db/Query.h"
#include "login/LoginSequence.h"
#include "modules/ModuleCatalogue.h"
#include "schema/CentralTables.h"
#include "session/MenuSession.h"

using namespace qs;

namespace {

constexpr int kSmall = 3;
constexpr int kLarge = 100000;
constexpr int kWarmClicks = 5;
constexpr int kPairs = 200;
constexpr int kDetachedPairs = 50;
constexpr double kGoal = 1.2;
const QString kButton = QStringLiteral("BotContab");

// A line of /proc/self/status in KiB ("VmRSS", "VmPTE").
long long statusKiB(const char* field) {
  std::ifstream status("/proc/self/status");
  const std::string prefix = std::string(field) + ":";
  for (std::string line; std::getline(status, line);)
    if (line.rfind(prefix, 0) == 0) return std::stoll(line.substr(prefix.size()));
  return -1;
}

void say(const QByteArray& line) {
  std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// ---- a station's process ----------------------------------------------------

// Logged in on a station of `companies` companies, company 1 current, the
// index of EMPRESAS by EMPNRO dropped after start-up when `unindexed`; then
// answers the benchmark's lines on its input, from its event loop:
//   click     one timed click on the module's button: "ms <milliseconds>
//             <milliseconds of the start within it>"
//   detached  one timed QProcess::startDetached of the module's program
//   end       the checks of the work: "checked", or "failed <why>"
int stationMain(int companies, bool unindexed) {
  using namespace CompanyRows;
  const Module& module = *ModuleCatalogue::byButton(kButton);
  ClickStation s(QStringLiteral("sqlite"));
  Connection& c = s.db.connection();
  // Company 1, where the login lands, shows every module; the user works in
  // all the others too.
  fill(c, central::empresas(), empresasValue, 1, companies);
  LoginRows::addCompany(
      c, LoginRows::company(user(), 1, companyName(1), LoginRows::allModules(QStringLiteral("M"))));
  fill(c, central::utilempr(), utilemprValue, 2, companies - 1);
  LoginRows::addCredentials(c, user(), 1, QStringLiteral("bench"));
  if (!s.installModule(module, {QStringLiteral("PC-TESTE")})) {
    say("failed the module's program could not be made");
    return 1;
  }
  CountingStarter starter;
  QToolButton* button = s.logIn(starter, QStringLiteral("bench"), QStringLiteral("abc"), module);
  if (!button) return 1;
  if (unindexed) c.execute(QStringLiteral("DROP INDEX IX_EMPRESAS_EMPNRO"));
  if (c.hasIndexLeadingWith(QStringLiteral("EMPRESAS"), QStringLiteral("EMPNRO")) == unindexed) {
    say("failed EMPRESAS's index by EMPNRO is not as the station wants it");
    return 1;
  }
  LoginSequence* login = s.form->session()->login();
  if (login->companyList().rowCount() != companies || login->companies().rowCount() != companies) {
    say("failed the menu did not read every company");
    return 1;
  }

  int clicks = 0;
  auto click = [&]() -> std::optional<double> {
    QElapsedTimer timer;
    timer.start();
    QTest::mouseClick(button, Qt::LeftButton);
    const double ms = timer.nsecsElapsed() / 1e6;
    if (starter.started != ++clicks || !s.prompter.events.isEmpty()) return std::nullopt;
    return ms;
  };
  // The first clicks write the alias file and fill the caches.
  for (int i = 0; i < kWarmClicks; ++i)
    if (!click()) {
      say("failed " + s.prompter.events.join("; ").toUtf8());
      return 1;
    }
  const QString folder = s.root.moduleFolder(module.folder);
  const QString program = QDir(folder).filePath(module.startedFile);
  // The server the company's row names for the module's database.
  const QString server =
      empresasValue(*central::empresas().column(QStringLiteral("MTBDCONTAB")), 1).toString();

  say(QStringLiteral("ready %1 %2").arg(statusKiB("VmRSS")).arg(statusKiB("VmPTE")).toUtf8());
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QByteArray pending;
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char bytes[256];
    const ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
    if (n <= 0) return QCoreApplication::exit(1);
    pending.append(bytes, n);
    for (qsizetype at; (at = pending.indexOf('\n')) >= 0;) {
      const QByteArray line = pending.left(at).trimmed();
      pending.remove(0, at + 1);
      if (line == "click") {
        const std::optional<double> ms = click();
        if (!ms) {
          say("failed " + s.prompter.events.join("; ").toUtf8());
          return QCoreApplication::exit(1);
        }
        say("ms " + QByteArray::number(*ms, 'f', 6) + ' ' +
            QByteArray::number(starter.lastStartMs, 'f', 6));
      } else if (line == "detached") {
        QElapsedTimer timer;
        timer.start();
        const bool started = QProcess::startDetached(program, {}, folder);
        const double ms = timer.nsecsElapsed() / 1e6;
        say(started ? "ms " + QByteArray::number(ms, 'f', 6) : "failed startDetached");
      } else if (line == "end") {
        Query rows(c, QStringLiteral("SELECT * FROM PARAMUTIL"), &central::paramutil());
        rows.open();
        QFile aliases(s.root.aliasFile());
        const QByteArray aliasText = aliases.open(QIODevice::ReadOnly) ? aliases.readAll() : "";
        QString why;
        if (starter.started != clicks || starter.failed != 0)
          why =
              QStringLiteral("%1 of %2 clicks started the module").arg(starter.started).arg(clicks);
        else if (!s.prompter.events.isEmpty())
          why = s.prompter.events.join("; ");
        else if (rows.rowCount() != 1 || rows.value(0, "COMP_NAME").toString() != "PC-TESTE" ||
                 rows.value(0, "APLICACAO").toString() != module.applicationKey ||
                 rows.value(0, "EMPNRO").toInt() != 1 || rows.value(0, "UTIL").toString() != user())
          why = QStringLiteral("PARAMUTIL does not hold the click's one handover row");
        else if (!aliasText.contains("SERVER NAME=" + server.toUtf8()))
          why = QStringLiteral("the alias file does not name the company's server");
        say(why.isEmpty() ? QByteArray("checked") : "failed " + why.toUtf8());
        return QCoreApplication::exit(why.isEmpty() ? 0 : 1);
      }
    }
  });
  return QCoreApplication::exec();
}

// ---- the benchmark ----------------------------------------------------------

// One station's process as the benchmark sees it.
class Station {
 public:
  Station(int companies, bool unindexed) : companies_(companies), unindexed_(unindexed) {}

  // The process started; ready() waits for it to have logged in.
  void start() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments{QStringLiteral("--station"), QString::number(companies_)};
    if (unindexed_) arguments << QStringLiteral("--unindexed");
    process_.start(QCoreApplication::applicationFilePath(), arguments);
  }
  bool ready() {
    const QByteArray line = answer();
    const QList<QByteArray> words = line.split(' ');
    if (words.value(0) != "ready") {
      std::fprintf(stderr, "the station of %d companies did not start: %s\n", companies_,
                   line.constData());
      return false;
    }
    rssKiB_ = words.value(1).toLongLong();
    pteKiB_ = words.value(2).toLongLong();
    return true;
  }
  // A timed command's milliseconds; nullopt (said why) when it failed.
  std::optional<double> timed(const QByteArray& command) {
    process_.write(command + '\n');
    const QByteArray line = answer();
    const QList<QByteArray> words = line.split(' ');
    bool ok = false;
    const double ms = words.value(0) == "ms" ? words.value(1).toDouble(&ok) : 0;
    if (words.size() > 2) startMs.push_back(words.value(2).toDouble());
    if (ok) return ms;
    std::fprintf(stderr, "the station of %d companies: %s\n", companies_, line.constData());
    return std::nullopt;
  }
  // Its checks of the work, and its end.
  bool finish() {
    process_.write("end\n");
    const QByteArray line = answer();
    process_.waitForFinished(60000);
    const bool ok = line == "checked" && process_.exitStatus() == QProcess::NormalExit &&
                    process_.exitCode() == 0;
    if (!ok)
      std::fprintf(stderr, "the station of %d companies: %s\n", companies_, line.constData());
    return ok;
  }
  long long rssKiB() const { return rssKiB_; }
  long long pteKiB() const { return pteKiB_; }
  // The start's part of each timed click, in order.
  std::vector<double> startMs;

 private:
  QByteArray answer() {
    while (!process_.canReadLine())
      if (!process_.waitForReadyRead(300000)) return QByteArrayLiteral("no answer");
    return process_.readLine().trimmed();
  }

  int companies_;
  bool unindexed_;
  QProcess process_;
  long long rssKiB_ = 0;
  long long pteKiB_ = 0;
};

void printSide(const QString& what, const std::vector<double>& large,
               const std::vector<double>& small, const std::vector<double>& ratios) {
  const Spread l = Spread::of(large), s = Spread::of(small);
  std::printf("%s: %d companies median %s ms (%s to %s), %d companies median %s ms (%s to %s)\n",
              qPrintable(what), kLarge, qPrintable(threeDecimals(l.median)),
              qPrintable(threeDecimals(l.min)), qPrintable(threeDecimals(l.max)), kSmall,
              qPrintable(threeDecimals(s.median)), qPrintable(threeDecimals(s.min)),
              qPrintable(threeDecimals(s.max)));
  std::printf("%s: per-pair ratio %s\n", qPrintable(what), qPrintable(Spread::of(ratios).text()));
}

std::vector<double> ratiosOf(const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<double> ratios;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) ratios.push_back(a[i] / b[i]);
  return ratios;
}

// The clicks of one pair of stations, printed; the click's figure, or nullopt
// when a click failed.
std::optional<double> clicks(const QString& station, Station& large, Station& small) {
  PairedRuns runs;
  if (!takeTurns(
          kPairs, [&] { return large.timed("click"); }, [&] { return small.timed("click"); }, runs))
    return std::nullopt;
  printSide(station + QStringLiteral(": click on BotContab to its process started"), runs.first,
            runs.second, runs.ratios);
  printSide(station + QStringLiteral(": of which the start"), large.startMs, small.startMs,
            ratiosOf(large.startMs, small.startMs));
  return Spread::of(runs.ratios).median;
}

void printMemory(const QString& station, const Station& large, const Station& small) {
  std::printf(
      "%s: %d companies %s MiB resident, page tables %lld KiB; %d companies %s MiB "
      "resident, page tables %lld KiB\n",
      qPrintable(station), kLarge, qPrintable(threeDecimals(large.rssKiB() / 1024.0)),
      large.pteKiB(), kSmall, qPrintable(threeDecimals(small.rssKiB() / 1024.0)), small.pteKiB());
}

int benchMain() {
  Station small(kSmall, false), large(kLarge, false);
  Station smallUnindexed(kSmall, true), largeUnindexed(kLarge, true);
  // Filled and logged in side by side; measured one pair at a time.
  for (Station* s : {&small, &large, &smallUnindexed, &largeUnindexed}) s->start();
  for (Station* s : {&small, &large, &smallUnindexed, &largeUnindexed})
    if (!s->ready()) return 1;
  const QString plain = QStringLiteral("EMPRESAS as start-up leaves it");
  const QString unindexed = QStringLiteral("EMPRESAS without its index by EMPNRO");
  printMemory(plain, large, small);
  printMemory(unindexed, largeUnindexed, smallUnindexed);

  const std::optional<double> figure = clicks(plain, large, small);
  if (!figure || !clicks(unindexed, largeUnindexed, smallUnindexed)) return 1;
  PairedRuns detached;
  if (!takeTurns(
          kDetachedPairs, [&] { return large.timed("detached"); },
          [&] { return small.timed("detached"); }, detached))
    return 1;
  printSide(QStringLiteral("for comparison, QProcess::startDetached alone"), detached.first,
            detached.second, detached.ratios);
  bool checked = true;
  for (Station* s : {&small, &large, &smallUnindexed, &largeUnindexed})
    checked = s->finish() && checked;
  if (!checked) return 1;

  printSummary("bench_launch_scale",
               QStringLiteral("click to process started at %1 companies against %2, median of "
                              "per-pair ratios")
                   .arg(kLarge)
                   .arg(kSmall),
               kGoal, *figure);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--station") == 0) {
    QApplication app(argc, argv);
    try {
      return stationMain(std::atoi(argv[2]), argc > 3 && std::strcmp(argv[3], "--unindexed") == 0);
    } catch (const std::exception& e) {
      say(QByteArray("failed ") + e.what());
      return 1;
    }
  }
  QCoreApplication app(argc, argv);
  return benchMain();
}
