// Start-up of the Windows build under Wine: the workstation program of
// build-windows/deploy/ to its first frame at the login state, against the
// Windows build of the start-up baseline (one window of the menu's size with
// three labelled fields and a table, the same database opened and its
// companies read), both run from one copy of the deploy folder, so that they
// load the same DLLs, in a Wine prefix of the benchmark's own; offscreen, and
// on an Xvfb display of its own when Xvfb is installed. The two alternate;
// each figure is a median.
//
//   bench_windows_startup [BUILD-WINDOWS]   (default: the source tree's build-windows/)
//
// Without the Windows build (scripts/windows-check --build makes it) or Wine
// the measurement is left out, and said so.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <optional>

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

constexpr int kRuns = 15;

QString windowsPath(const QString& path) {
  return QStringLiteral("Z:") + QDir::toNativeSeparators(QDir(path).absolutePath());
}

void write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
  file.write(bytes);
}

bool copyFolder(const QString& from, const QString& to) {
  QDir().mkpath(to);
  const QDir source(from);
  for (const QFileInfo& entry :
       source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QString target = QDir(to).filePath(entry.fileName());
    if (entry.isDir() ? !copyFolder(entry.filePath(), target)
                      : !QFile::copy(entry.filePath(), target))
      return false;
  }
  return true;
}

// Ends the prefix's wineserver and every Wine process of it.
void stopWine(const QProcessEnvironment& environment) {
  QProcess server;
  server.setProcessEnvironment(environment);
  server.start(QStringLiteral("wineserver"), {QStringLiteral("-k")});
  server.waitForFinished(30000);
}

using Program = FirstFrameProgram;

// Wine's start of a program takes longer than a Linux program's.
std::optional<double> timeRun(const Program& program, const QProcessEnvironment& environment) {
  return timeToFirstFrame(program, environment, 60000);
}

bool measure(const char* display, const Program& menuProgram, const Program& baselineProgram,
             const QProcessEnvironment& environment) {
  // Untimed runs first: the first start in a prefix, and the first of each
  // program, bring Wine's and the programs' files in.
  for (int i = 0; i < 2; ++i)
    if (!timeRun(baselineProgram, environment) || !timeRun(menuProgram, environment)) return false;
  PairedRuns pairs;
  if (!takeTurns(
          kRuns, [&] { return timeRun(menuProgram, environment); },
          [&] { return timeRun(baselineProgram, environment); }, pairs))
    return false;
  const Spread ratio = Spread::of(pairs.ratios);
  std::printf("Wine, %s: menu to its first frame at login: median %s ms over %d pairs\n", display,
              qPrintable(threeDecimals(Spread::of(pairs.first).median)), kRuns);
  std::printf("Wine, %s: baseline window + database:      median %s ms\n", display,
              qPrintable(threeDecimals(Spread::of(pairs.second).median)));
  std::printf("Wine, %s: per-pair ratio %s\n", display, qPrintable(ratio.text()));
  printSummary(
      "bench_windows_startup",
      QStringLiteral("Wine %1 first frame at login, median of per-pair ratios").arg(display), 1.3,
      ratio.median);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QString build =
      argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(QS_SOURCE_DIR "/build-windows");
  const QString deploy = QDir(build).filePath("deploy");
  const QString baselineExe = QDir(build).filePath("bin/bench_startup_baseline.exe");
  if (!QFileInfo::exists(QDir(deploy).filePath("QuilletSoftMenu.exe")) ||
      !QFileInfo::exists(baselineExe)) {
    std::printf(
        "Windows start-up: left out (no Windows build in %s: scripts/windows-check "
        "--build)\n",
        qPrintable(build));
    return 0;
  }
  if (QStandardPaths::findExecutable(QStringLiteral("wine")).isEmpty()) {
    std::puts("Windows start-up: left out (Wine is not installed)");
    return 0;
  }

  QTemporaryDir scratch;
  const QString folder = QDir(scratch.path()).filePath("programs");
  if (!copyFolder(deploy, folder) ||
      !QFile::copy(baselineExe, QDir(folder).filePath("bench_startup_baseline.exe"))) {
    std::fprintf(stderr, "cannot copy %s\n", qPrintable(deploy));
    return 1;
  }
  TestDatabase db;
  CentralSchema::create(db.connection(), 9, true);
  SampleRows::insertAll(db.connection());
  const StationRoot root(db.root());
  write(root.computerNameFile(), "PC-BENCH\r\n");
  write(root.stationTypeFile(), "PSRVTESTE\r\n");
  const QString database = QDir(db.root()).filePath("Dados/SRVTESTE/QVXGERAL.sqlite");
  // Each a Windows program, run with wine.
  const Program menu{QStringLiteral("wine"),
                     {windowsPath(QDir(folder).filePath("QuilletSoftMenu.exe")), "--root",
                      windowsPath(root.path())},
                     true};
  const Program baseline{
      QStringLiteral("wine"),
      {windowsPath(QDir(folder).filePath("bench_startup_baseline.exe")), windowsPath(database)},
      false};

  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("WINEPREFIX", QDir(scratch.path()).filePath("wine"));
  environment.insert("WINEARCH", "win64");
  environment.insert("WINEDEBUG", "-all");
  environment.insert("WINEDLLOVERRIDES", "mscoree,mshtml=;winemenubuilder.exe=d");
  environment.insert("TZ", "UTC");
  for (const char* name : {"WINEPATH", "DISPLAY", "WAYLAND_DISPLAY", "QUILLETSOFT_EXIT_AT_LOGIN"})
    environment.remove(name);
  environment.insert("QUILLETSOFT_REPORT_FIRST_FRAME", "1");
  environment.insert("QUILLETSOFT_DB_USER", "bench");
  environment.insert("QUILLETSOFT_DB_PASSWORD", "bench");
  {
    QProcess boot;
    boot.setProcessEnvironment(environment);
    boot.start(QStringLiteral("wine"), {QStringLiteral("wineboot"), QStringLiteral("--init")});
    if (!boot.waitForFinished(300000) || boot.exitCode() != 0) {
      std::fprintf(stderr, "the Wine prefix could not be made\n");
      return 1;
    }
  }

  // Wine hands WINEQT_X on to Windows programs as QT_X.
  QProcessEnvironment offscreen = environment;
  offscreen.insert("WINEQT_QPA_PLATFORM", "offscreen");
  if (!measure("offscreen", menu, baseline, offscreen)) {
    stopWine(environment);
    return 1;
  }

  if (!OwnXvfb::installed()) {
    std::puts("Wine, Xvfb: left out (not installed)");
    return 0;
  }
  OwnXvfb xvfb;
  if (!xvfb.start()) {
    std::fprintf(stderr, "Xvfb did not start\n");
    return 1;
  }
  // The prefix's desktop process was started without a display: a new one
  // starts with the next program, on Xvfb.
  stopWine(environment);
  const bool measured = measure("Xvfb", menu, baseline, xvfb.clientEnvironment(environment));
  stopWine(environment);
  return measured ? 0 : 1;
}
