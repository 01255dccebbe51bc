// The station check an administrator runs, `QuilletSoftMenu --check --root
// DIR`, timed as a whole process from its start to its exit on a good SQLite
// station, against a small Qt Core + Qt Sql program that makes the same reads
// (bench_check_baseline); the two alternate, 41 runs each, medians. Every run
// is checked: the check says the station can start and names the schema
// version, the baseline read the same version. Once, with the dynamic
// linker's trace, the check is checked to load no widget library.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "BenchSummary.h"
#include "CentralSchema.h"
#include "TestDatabase.h"
#include "alias/AliasFile.h"
#include "station/StationRoot.h"

using namespace qs;

namespace {

constexpr int kRuns = 41;
constexpr double kTarget = 1.5;

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
  file.write(bytes);
}

struct Run {
  double ms = 0;
  QByteArray out;
  QByteArray err;
};

// One whole process, its start to its exit; nullopt when it did not end with 0
// or did not print `wanted`.
std::optional<Run> timeRun(const QString& program, const QStringList& arguments,
                           const QProcessEnvironment& environment, const QByteArray& wanted) {
  QProcess process;
  process.setProcessEnvironment(environment);
  QElapsedTimer timer;
  timer.start();
  process.start(program, arguments);
  const bool ended = process.waitForFinished(30000);
  Run run{timer.nsecsElapsed() / 1e6, process.readAllStandardOutput(),
          process.readAllStandardError()};
  if (ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 &&
      run.out.contains(wanted))
    return run;
  std::fprintf(stderr, "%s: did not do the check's work\n%s%s\n", qPrintable(program),
               run.out.constData(), run.err.constData());
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  TestDatabase db(QStringLiteral("sqlite"), QStringLiteral("SRV01"));
  CentralSchema::create(db.connection(), 9, true);
  const StationRoot root(db.root());
  write(root.computerNameFile(), "PC01\r\n");
  write(root.stationTypeFile(), "PSRV01\r\n");
  // The central alias as start-up leaves it: the check has nothing to write.
  AliasFile(root.aliasFile())
      .replaceAlias({"QVXGERAL",
                     "MSSQL",
                     {"DATABASE NAME=" + db.params().databaseName, "TDS PACKET SIZE=8192",
                      "SERVER NAME=SRV01", "USER NAME=QVX_ADM"}});
  const QString database = QDir(db.root()).filePath("Dados/SRV01/QVXGERAL.sqlite");

  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QUILLETSOFT_ROOT"})
    environment.remove(QString::fromLatin1(name));
  environment.insert("QUILLETSOFT_DB_USER", "menu");
  environment.insert("QUILLETSOFT_DB_PASSWORD", "bench");

  const QString menu = QStringLiteral(QS_MENU_PROGRAM);
  const QStringList menuArguments{"--check", "--root", root.path()};
  const QString baseline = QStringLiteral(QS_BASELINE_PROGRAM);
  const QStringList baselineArguments{root.path(), database};
  const QByteArray version = "Versão do esquema: \"01.009\"";
  auto runMenu = [&] {
    return timeRun(menu, menuArguments, environment,
                   version +
                       "\nActualização do esquema: não é precisa\nDireitos na base de dados "
                       "central: alterar o ficheiro da base\nO posto pode arrancar.\n");
  };
  auto runBaseline = [&] { return timeRun(baseline, baselineArguments, environment, version); };

  // The libraries the check loads, as the dynamic linker reports them.
  QProcessEnvironment traced = environment;
  traced.insert("LD_DEBUG", "libs");
  const std::optional<Run> trace = timeRun(menu, menuArguments, traced, version);
  if (!trace) return 1;
  const bool widgets = trace->err.contains("libQt6Widgets");
  const bool gui = trace->err.contains("libQt6Gui");
  std::printf("--check loads libQt6Widgets: %s, libQt6Gui: %s\n", widgets ? "yes" : "no",
              gui ? "yes" : "no");
  if (widgets) {
    std::fprintf(stderr, "bench_check: --check loaded the widget library\n");
    return 1;
  }

  // One untimed run of each first, then the two alternate.
  if (!runBaseline() || !runMenu()) return 1;
  std::vector<double> menuMs, baselineMs;
  for (int i = 0; i < kRuns; ++i) {
    const std::optional<Run> m = i % 2 ? runMenu() : runBaseline();
    const std::optional<Run> b = i % 2 ? runBaseline() : runMenu();
    if (!m || !b) return 1;
    (i % 2 ? menuMs : baselineMs).push_back(m->ms);
    (i % 2 ? baselineMs : menuMs).push_back(b->ms);
  }
  const double m = median(menuMs), b = median(baselineMs);
  std::printf("--check as a whole process: median %.3f ms over %d runs\n", m, kRuns);
  std::printf("Qt Core + Sql program, the same reads: median %.3f ms\n", b);
  std::printf("ratio %.3f\n", m / b);
  printSummary("bench_check", QStringLiteral("--check whole process"), kTarget, m / b);
  return 0;
}
