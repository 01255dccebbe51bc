// Start-up of the real workstation program to its first frame on the screen
// at the login state (the focus in the user field), on a SQLite central
// database at "01.009", against a baseline program that shows a window of the
// same size with three labelled fields and a table, opens the same database
// and reads its companies. Each program runs as its own process, offscreen and
// then on an Xvfb display of the benchmark's own when Xvfb is installed; the
// two alternate, and each figure is a median of several runs.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "BenchSummary.h"
#include "CentralSchema.h"
#include "OwnXvfb.h"
#include "SampleRows.h"
#include "TestDatabase.h"
#include "station/StationRoot.h"

using namespace qs;

namespace {

constexpr int kRuns = 41;

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Program {
  QString path;
  QStringList arguments;
  bool reachesLogin;  // the menu says so before its first frame
};

// Milliseconds from the start of the process to its "first-frame" line (the
// process's own exit is not part of start-up); nullopt when it failed, or
// when the menu painted that frame before it had reached its login state.
std::optional<double> timeRun(const Program& program, const QProcessEnvironment& environment) {
  QProcess process;
  process.setProcessEnvironment(environment);
  QElapsedTimer timer;
  timer.start();
  process.start(program.path, program.arguments);
  QByteArray out;
  double ms = -1;
  while (ms < 0 && process.waitForReadyRead(30000)) {
    out += process.readAllStandardOutput();
    if (out.contains("first-frame")) ms = timer.nsecsElapsed() / 1e6;
  }
  process.waitForFinished(30000);
  out += process.readAllStandardOutput();
  const qsizetype login = out.indexOf("login-ready");
  const char* failure = nullptr;
  if (ms < 0)
    failure = "no first frame";
  else if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
    failure = "did not end cleanly";
  else if (program.reachesLogin && (login < 0 || login > out.indexOf("first-frame")))
    failure = "first frame before the login state";
  if (!failure) return ms;
  std::fprintf(stderr, "%s: %s\n%s%s\n", qPrintable(program.path), failure, out.constData(),
               process.readAllStandardError().constData());
  return std::nullopt;
}

// The two programs' medians on one display; false when a run failed.
bool measure(const char* display, const Program& menuProgram, const Program& baselineProgram,
             const QProcessEnvironment& environment) {
  // One untimed run of each first, so that neither pays alone for bringing
  // the libraries and fonts into the file cache; then the two alternate.
  if (!timeRun(baselineProgram, environment) || !timeRun(menuProgram, environment)) return false;
  std::vector<double> menu, baseline;
  for (int i = 0; i < kRuns; ++i) {
    const std::optional<double> b = timeRun(baselineProgram, environment);
    const std::optional<double> m = timeRun(menuProgram, environment);
    if (!b || !m) return false;
    baseline.push_back(*b);
    menu.push_back(*m);
  }
  std::printf("%s: menu to its first frame at login: median %.1f ms over %d runs\n", display,
              median(menu), kRuns);
  std::printf("%s: baseline window + database:      median %.1f ms\n", display, median(baseline));
  std::printf("%s: ratio %.2f\n", display, median(menu) / median(baseline));
  printSummary("bench_startup", QStringLiteral("%1 first frame at login").arg(display), 1.3,
               median(menu) / median(baseline));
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
  std::vector<double> with, without;
  for (int i = 0; i < kRuns; ++i) {
    const std::optional<double> off = run(false);
    const std::optional<double> on = run(true);
    if (!off || !on) return false;
    without.push_back(*off);
    with.push_back(*on);
  }
  QFile::remove(root.settingsFile());
  std::printf("offscreen: menu with its log:    median %.1f ms over %d runs\n", median(with),
              kRuns);
  std::printf("offscreen: menu with Log/Level=off: median %.1f ms\n", median(without));
  std::printf("offscreen: log ratio %.3f\n", median(with) / median(without));
  printSummary("bench_startup", QStringLiteral("log"), 1.02, median(with) / median(without));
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
