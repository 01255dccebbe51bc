// Start-up of the real workstation program to its login state (focus in the
// user field), on a SQLite central database at "01.009", against a baseline
// program that shows a window of the same size and opens the same database.
// Each program runs offscreen as its own process; median of several runs.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "CentralSchema.h"
#include "SampleRows.h"
#include "TestDatabase.h"
#include "station/StationRoot.h"

using namespace qs;

namespace {

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Milliseconds from the start of the process to its "login-ready" line (the
// process's own exit is not part of start-up); negative when it failed.
double timeRun(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& environment) {
  QProcess process;
  process.setProcessEnvironment(environment);
  QElapsedTimer timer;
  timer.start();
  process.start(program, arguments);
  QByteArray out;
  double ms = -1;
  while (ms < 0 && process.waitForReadyRead(30000)) {
    out += process.readAllStandardOutput();
    if (out.contains("login-ready")) ms = timer.nsecsElapsed() / 1e6;
  }
  process.waitForFinished(30000);
  if (ms < 0)
    std::fprintf(stderr, "%s: %s\n", qPrintable(program),
                 process.readAllStandardError().constData());
  return ms;
}

void write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
  file.write(bytes);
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

  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  environment.insert("QUILLETSOFT_EXIT_AT_LOGIN", "1");

  // One untimed run of each first, so that neither pays alone for bringing
  // the libraries and fonts into the file cache; then the two alternate.
  if (timeRun(QStringLiteral(QS_BASELINE_PROGRAM), {database}, environment) < 0 ||
      timeRun(QStringLiteral(QS_MENU_PROGRAM), {"--root", root.path()}, environment) < 0)
    return 1;
  constexpr int kRuns = 21;
  std::vector<double> menu, baseline;
  for (int i = 0; i < kRuns; ++i) {
    const double b = timeRun(QStringLiteral(QS_BASELINE_PROGRAM), {database}, environment);
    const double m = timeRun(QStringLiteral(QS_MENU_PROGRAM), {"--root", root.path()}, environment);
    if (b < 0 || m < 0) return 1;
    baseline.push_back(b);
    menu.push_back(m);
  }
  const double ratio = median(menu) / median(baseline);
  std::printf("menu start-up to login:   median %.1f ms over %d runs\n", median(menu), kRuns);
  std::printf("baseline window + database: median %.1f ms\n", median(baseline));
  std::printf("ratio: %.2f (target <= 1.3)\n", ratio);
  return 0;
}
