// Start-up of the real workstation program to its first frame on the screen
// at the login state (the focus in the user field), on a SQLite central
// database at "01.009", against a baseline program that shows a window of the
// same size with three labelled fields and a table, opens the same database
// and reads its companies. Each program runs as its own process, timed from
// outside: from its start to its "first-frame" line read here. Offscreen and
// then on an Xvfb display of the benchmark's own when Xvfb is installed. The
// two run in pairs, and which goes first changes from pair to pair, so that
// neither always finds the other's files freshly in the cache; each figure
// is the median of the per-pair ratios, printed with their quartiles and
// range.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

#include "BenchSummary.h"
#include "CentralSchema.h"
#include "FirstFrameRun.h"
#include "OwnXvfb.h"
#include "SampleRows.h"
#include "Spread.h"
#include "TakingTurns.h"
#include "TestDatabase.h"
#include "station/StationRoot.h"

using namespace qs;

namespace {

constexpr int kRuns = 41;
// The menu's first frame against the plain window's.
constexpr double kGoal = 1.15;
// The menu with its log against the menu without.
constexpr double kLogGoal = 1.02;

using Program = FirstFrameProgram;

std::optional<double> timeRun(const Program& program, const QProcessEnvironment& environment) {
  return timeToFirstFrame(program, environment);
}

// The two programs on one display; false when a run failed.
bool measure(const char* display, const Program& menuProgram, const Program& baselineProgram,
             const QProcessEnvironment& environment) {
  // One untimed run of each first, so that neither pays alone for bringing
  // the libraries and fonts into the file cache.
  if (!timeRun(baselineProgram, environment) || !timeRun(menuProgram, environment)) return false;
  PairedRuns pairs;
  if (!takeTurns(
          kRuns, [&] { return timeRun(menuProgram, environment); },
          [&] { return timeRun(baselineProgram, environment); }, pairs))
    return false;
  const Spread menu = Spread::of(pairs.first), baseline = Spread::of(pairs.second);
  const Spread ratio = Spread::of(pairs.ratios);
  std::printf("%s: menu to its first frame at login: median %s ms over %d pairs\n", display,
              qPrintable(threeDecimals(menu.median)), kRuns);
  std::printf("%s: baseline window + database:      median %s ms\n", display,
              qPrintable(threeDecimals(baseline.median)));
  std::printf("%s: per-pair ratio %s\n", display, qPrintable(ratio.text()));
  printSummary("bench_startup",
               QStringLiteral("%1 first frame at login, median of per-pair ratios").arg(display),
               kGoal, ratio.median);
  return true;
}

void write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
  file.write(bytes);
}

// The cost of the diagnostic log: the menu with its log at `info` against
// the menu with `Log/Level=off`, the two alternating; every run with the log
// must have added its lines to it, and none without. False when a run failed.
bool measureLog(const Program& menuProgram, const StationRoot& root,
                const QProcessEnvironment& environment) {
  const QString log = QDir(root.path()).filePath("Registos/QuilletSoftMenu.log");
  const auto run = [&](bool logged) -> std::optional<double> {
    write(root.settingsFile(), logged ? "[Log]\nLevel=info\n" : "[Log]\nLevel=off\n");
    const qint64 before = QFileInfo(log).size();
    const std::optional<double> ms = timeRun(menuProgram, environment);
    const qint64 after = QFileInfo(log).size();
    if (ms && (after > before) != logged) {
      std::fprintf(stderr, "log %s: %lld bytes before the run, %lld after\n", logged ? "on" : "off",
                   before, after);
      return std::nullopt;
    }
    return ms;
  };
  if (!run(true) || !run(false)) return false;
  PairedRuns pairs;
  if (!takeTurns(
          kRuns, [&] { return run(true); }, [&] { return run(false); }, pairs))
    return false;
  QFile::remove(root.settingsFile());
  std::printf("offscreen: menu with its log:       median %s ms over %d pairs\n",
              qPrintable(threeDecimals(Spread::of(pairs.first).median)), kRuns);
  std::printf("offscreen: menu with Log/Level=off: median %s ms\n",
              qPrintable(threeDecimals(Spread::of(pairs.second).median)));
  const Spread ratio = Spread::of(pairs.ratios);
  std::printf("offscreen: log per-pair ratio %s\n", qPrintable(ratio.text()));
  printSummary("bench_startup", QStringLiteral("log, median of per-pair ratios"), kLogGoal,
               ratio.median);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  TestDatabase db;
  CentralSchema::create(db.connection(), 9, true);
  SampleRows::insertAll(db.connection());
  const StationRoot root(db.root());
  write(root.computerNameFile(), "PC-BENCH\r\n");
  write(root.stationTypeFile(), "PSRVTESTE\r\n");
  const QString database = QDir(db.root()).filePath("Dados/SRVTESTE/QVXGERAL.sqlite");
  const Program menu{QStringLiteral(QS_MENU_PROGRAM), {"--root", root.path()}, true};
  const Program baseline{QStringLiteral(QS_BASELINE_PROGRAM), {database}, false};

  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove("QUILLETSOFT_EXIT_AT_LOGIN");
  environment.insert("QUILLETSOFT_REPORT_FIRST_FRAME", "1");

  QProcessEnvironment offscreen = environment;
  offscreen.insert("QT_QPA_PLATFORM", "offscreen");
  if (!measure("offscreen", menu, baseline, offscreen)) return 1;
  if (!measureLog(menu, root, offscreen)) return 1;

  if (!OwnXvfb::installed()) {
    std::puts("Xvfb: left out (not installed)");
    return 0;
  }
  OwnXvfb xvfb;
  if (!xvfb.start()) {
    std::fprintf(stderr, "Xvfb did not start\n");
    return 1;
  }
  const QProcessEnvironment x11 = xvfb.clientEnvironment(environment);
  if (!measure("Xvfb", menu, baseline, x11)) return 1;
  return 0;
}
