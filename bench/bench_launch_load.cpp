// 200 stations, each its own computer in a process of its own with its own
// connection, alias file and programs folder, launching 50 modules each at
// the same time against one PostgreSQL central database (a mix of
// application keys, "FACTURACAO" from both the base and the billing module,
// companies and working dates changing). Each launch is the whole click of a
// workstation after the button's handler: the real update step, which reads
// VERSAO and VERSAOLOCAL again and compares the versions (five of the eight
// modules published, every one installed at its published version: nothing
// to copy), the handover row, the alias file, and the module's program
// started for real (a copy of `true` in its folder, through the program's own
// starter). Every station connects while the others start, as a room of
// computers switched on together does. Afterwards every computer must have
// started every module it clicked, have exactly one handover row per
// application key it launched, holding what its last launch of that key
// wrote, and no row of another computer; VERSAOLOCAL must hold the versions
// it held before; no launch may end in an error or show a message.
// Prints p50 and p99 of a launch, from the click to its process started,
// under that load, beside the median of one station launching alone in the
// same run, and the summary lines: p99 under load against the median alone,
// and the stations that could not connect.
//
// The program runs itself once per station: `--station N --root DIR
// --database NAME` connects, says "ready", waits for "go" on its input,
// launches, and writes what it timed and wrote on its output.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "BenchSummary.h"
#include "CentralSchema.h"
#include "LaunchBenchStation.h"
#include "SampleRows.h"
#include "TestDatabase.h"
#include "db/Query.h"
#include "modules/ModuleCatalogue.h"
#include "platform/ProgramStarter.h"
#include "schema/CentralTables.h"

using namespace qs;

namespace {

constexpr int kStations = 200;
constexpr int kLaunches = 50;
// The slowest one in a hundred launches under load, click to process
// started, against a station alone's median launch.
constexpr double kGoalP99Ratio = 20;

// The buttons each station cycles through: both modules of "FACTURACAO",
// the report designer, a graphics module and the common ones.
const QStringList kButtons{"BotModuloBase", "BotContab",   "BotFacturacao", "BotStocks",
                           "BotReport",     "BotSalarios", "BotGraficas",   "BotEncomendas"};

QString computerOf(int station) {
  return QStringLiteral("PC-CARGA-%1").arg(station, 3, 10, QLatin1Char('0'));
}

// What a station's last launch of a key wrote: company and working date.
struct Written {
  int company;
  QDate day;
};

struct StationRun {
  std::vector<double> launchMs;
  QHash<QString, Written> lastByKey;
  QStringList errors;
  bool connected = false;
};

QString oneLine(QString text) { return text.replace(QLatin1Char('\n'), QLatin1Char(' ')); }

// The modules' programs in the station's programs folders: a program that
// ends at once, under each started name. False when one could not be made.
bool placePrograms(const StationRoot& root) {
  const QString program = QStandardPaths::findExecutable(QStringLiteral("true"));
  for (const QString& button : kButtons) {
    const Module& module = *ModuleCatalogue::byButton(button);
    const QString folder = root.moduleFolder(module.folder);
    const QString path = QDir(folder).filePath(module.startedFile);
    if (QFileInfo::exists(path)) continue;
    if (!QDir().mkpath(folder) || !QFile::link(program, path)) return false;
  }
  return true;
}

// A station's process: connects, says "ready", waits for "go", runs its 50
// launches and writes each launch's time, each key's last launch and each
// error as a line. A launch is timed from the click to its program's start.
int stationMain(const QString& databaseName, const QString& rootPath, int station) {
  std::unique_ptr<Connection> connection;
  try {
    QDir().mkpath(rootPath);
    if (!placePrograms(StationRoot(rootPath)))
      throw std::runtime_error("the modules' programs could not be made");
    connection = Connection::open(TestDatabase::postgresParams(databaseName));
  } catch (const std::exception& e) {
    std::printf("connect-failed %s\n", qPrintable(oneLine(QString::fromUtf8(e.what()))));
    return 0;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  std::string go;
  std::getline(std::cin, go);
  try {
    QElapsedTimer timer;
    // The program's own starter: the module's process exists when it returns.
    struct TimingStarter : ProcessStarter {
      QElapsedTimer* timer;
      bool start(const QString& folder, const QString& file, const QStringList& args,
                 const StartEnvironment& environment) override {
        const bool started = ProcessStarter::start(folder, file, args, environment);
        if (started) std::printf("ms %.6f\n", timer->nsecsElapsed() / 1e6);
        return started;
      }
    } starter;
    starter.timer = &timer;
    LaunchBenchStation s(*connection, rootPath, computerOf(station), starter);
    for (int i = 0; i < kLaunches; ++i) {
      const QString& button = kButtons[(station + i * 3) % kButtons.size()];
      const int company = 1 + (station + i) % 3;
      const QDate day(2026, 1 + i % 12, 1 + station % 28);
      s.choose(company);
      timer.start();
      if (!s.click(button, day)) break;
      std::printf("key %s %d %s\n", qPrintable(ModuleCatalogue::byButton(button)->applicationKey),
                  company, qPrintable(day.toString(Qt::ISODate)));
    }
    for (const QString& event : s.prompter.events)
      std::printf("error %s\n", qPrintable(oneLine(event)));
  } catch (const std::exception& e) {
    std::printf("error %s\n", qPrintable(oneLine(QString::fromUtf8(e.what()))));
  }
  return 0;
}

// A station's process as the benchmark sees it.
struct StationProcess {
  int station = 0;
  std::unique_ptr<QProcess> process;
  StationRun run;

  void start(const QString& program, const QString& databaseName, const QString& rootPath) {
    process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(program,
                   {QStringLiteral("--station"), QString::number(station), QStringLiteral("--root"),
                    rootPath, QStringLiteral("--database"), databaseName});
  }
  // Waits for "ready" (or its failure to connect); true when it connected.
  bool waitReady() {
    for (;;) {
      while (process->canReadLine()) {
        const QString line = QString::fromUtf8(process->readLine()).trimmed();
        if (line == QLatin1String("ready")) return run.connected = true;
        read(line);
      }
      if (!process->waitForReadyRead(60000)) {
        if (run.errors.isEmpty()) run.errors << QStringLiteral("no answer from its process");
        return false;
      }
    }
  }
  void go() {
    // Sent now, not when this process next waits on it.
    process->write("go\n");
    process->waitForBytesWritten(10000);
    process->closeWriteChannel();
  }
  void finish() {
    process->waitForFinished(-1);
    for (const QByteArray& raw : process->readAll().split('\n'))
      if (!raw.trimmed().isEmpty()) read(QString::fromUtf8(raw).trimmed());
    if (process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0)
      run.errors << QStringLiteral("its process ended with %1").arg(process->exitCode());
  }

 private:
  void read(const QString& line) {
    const QString word = line.section(QLatin1Char(' '), 0, 0);
    const QString rest = line.section(QLatin1Char(' '), 1);
    if (word == QLatin1String("ms")) {
      run.launchMs.push_back(rest.toDouble());
    } else if (word == QLatin1String("key")) {
      const QStringList f = rest.split(QLatin1Char(' '));
      run.lastByKey.insert(f.value(0),
                           {f.value(1).toInt(), QDate::fromString(f.value(2), Qt::ISODate)});
    } else if (word == QLatin1String("connect-failed")) {
      run.errors << QStringLiteral("could not connect: ") + rest;
    } else {
      run.errors << rest;
    }
  }
};

// Every computer's installed versions, as VERSAOLOCAL holds them.
QStringList installedVersions(Connection& c) {
  Query rows(c, QStringLiteral("SELECT * FROM VERSAOLOCAL"), &central::versaolocal());
  rows.open();
  QStringList versions;
  for (int r = 0; r < rows.rowCount(); ++r)
    versions << rows.value(r, "COMP_NAME").toString() + '|' +
                    rows.value(r, "DESC_PROG").toString() + '|' +
                    rows.value(r, "VERSAO").toString() + '|' +
                    rows.value(r, "DATAHORA").toDateTime().toString(Qt::ISODate);
  versions.sort();
  return versions;
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return qQNaN();
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() == 7 && args.at(1) == QLatin1String("--station"))
    return stationMain(args.at(6), args.at(4), args.at(2).toInt());

  QString reason;
  if (!TestDatabase::postgresAvailable(&reason)) {
    std::printf("postgresql: not measured (%s)\n", qPrintable(reason));
    return 0;
  }
  try {
    TestDatabase db("postgresql");
    CentralSchema::create(db.connection(), 9, true);
    SampleRows::insertAll(db.connection());
    // Every computer has installed what is published: the update step of
    // each click reads both tables, compares and copies nothing.
    QVector<SampleRows::Row> installed;
    for (int station = 0; station <= kStations; ++station)
      for (SampleRows::Row row : SampleRows::versao()) {
        row.insert(QStringLiteral("COMP_NAME"), computerOf(station));
        installed << row;
      }
    SampleRows::insert(db.connection(), central::versaolocal(), installed);
    const QStringList installedBefore = installedVersions(db.connection());
    // Every real computer writes its aliases to a disk of its own; here the
    // 200 share one machine, so their alias files live in memory where it
    // has some, and the step is timed against the central database's load
    // rather than against 200 computers' worth of file syncs on one disk.
    const QString memory = QStringLiteral("/dev/shm");
    QTemporaryDir roots((QFileInfo(memory).isDir() ? memory : QDir::tempPath()) +
                        QStringLiteral("/qs-load-XXXXXX"));
    auto rootOf = [&](int station) { return QDir(roots.path()).filePath(computerOf(station)); };
    const QString program = QCoreApplication::applicationFilePath();
    const QString database = db.params().databaseName;

    // A station alone first: the same launches with no one else working.
    StationProcess alone;
    alone.station = kStations;
    alone.start(program, database, rootOf(kStations));
    if (alone.waitReady()) alone.go();
    alone.finish();
    if (!alone.run.errors.isEmpty() || int(alone.run.launchMs.size()) != kLaunches) {
      std::fprintf(stderr, "single station: %d of %d started; %s\n", int(alone.run.launchMs.size()),
                   kLaunches, qPrintable(alone.run.errors.join("; ")));
      return 1;
    }

    // All started at once: they connect while the others start.
    std::vector<StationProcess> stations(kStations);
    for (int i = 0; i < kStations; ++i) {
      stations[size_t(i)].station = i;
      stations[size_t(i)].start(program, database, rootOf(i));
    }
    int failedToConnect = 0;
    for (StationProcess& p : stations)
      if (!p.waitReady()) ++failedToConnect;
    QElapsedTimer wall;
    wall.start();
    for (StationProcess& p : stations)
      if (p.run.connected) p.go();
    for (StationProcess& p : stations) p.finish();
    const double seconds = wall.nsecsElapsed() / 1e9;

    // What the table holds, against what each computer's launches wrote.
    QStringList faults;
    std::vector<double> loaded;
    QHash<QString, Written> expected;  // "computer|key"
    for (int i = 0; i < kStations; ++i) {
      const StationRun& r = stations[size_t(i)].run;
      if (!r.errors.isEmpty()) faults << computerOf(i) + ": " + r.errors.join("; ");
      if (r.connected && int(r.launchMs.size()) != kLaunches)
        faults << QStringLiteral("%1 launched %2 of %3")
                      .arg(computerOf(i))
                      .arg(r.launchMs.size())
                      .arg(kLaunches);
      loaded.insert(loaded.end(), r.launchMs.begin(), r.launchMs.end());
      for (auto it = r.lastByKey.begin(); it != r.lastByKey.end(); ++it)
        expected.insert(computerOf(i) + '|' + it.key(), it.value());
    }
    for (auto it = alone.run.lastByKey.begin(); it != alone.run.lastByKey.end(); ++it)
      expected.insert(computerOf(kStations) + '|' + it.key(), it.value());

    Query rows(db.connection(), "SELECT * FROM PARAMUTIL");
    rows.open();
    QSet<QString> seen;
    for (int r = 0; r < rows.rowCount(); ++r) {
      const QString id =
          rows.value(r, "COMP_NAME").toString() + '|' + rows.value(r, "APLICACAO").toString();
      if (seen.contains(id)) faults << "two rows for " + id;
      seen.insert(id);
      const auto want = expected.constFind(id);
      if (want == expected.constEnd()) {
        faults << "a row nobody launched: " + id;
        continue;
      }
      if (rows.value(r, "EMPNRO").toInt() != want->company ||
          rows.value(r, "DATA").toDate() != want->day || rows.value(r, "UTIL").toString() != "ANA")
        faults << "row " + id + " is not its computer's last launch";
    }
    for (auto it = expected.begin(); it != expected.end(); ++it)
      if (!seen.contains(it.key())) faults << "no row for " + it.key();
    if (installedVersions(db.connection()) != installedBefore)
      faults << QStringLiteral("VERSAOLOCAL changed: an update step copied or recorded");

    const double p50 = percentile(loaded, 0.5), p99 = percentile(loaded, 0.99);
    const double single = percentile(alone.run.launchMs, 0.5);
    std::printf(
        "postgresql, %d stations (processes) x %d launches in %s s, each from the click "
        "(update step, handover, aliases) to its module's process started: p50 %s ms, p99 %s "
        "ms; one station alone: median %s ms, p99 %s ms; %d of %d stations failed to connect; "
        "%d rows checked; alias files and programs in %s\n",
        kStations, kLaunches, qPrintable(threeDecimals(seconds)), qPrintable(threeDecimals(p50)),
        qPrintable(threeDecimals(p99)), qPrintable(threeDecimals(single)),
        qPrintable(threeDecimals(percentile(alone.run.launchMs, 0.99))), failedToConnect, kStations,
        int(rows.rowCount()), qPrintable(QFileInfo(roots.path()).path()));
    // What a user under load waits for at a click, against the same click
    // on a quiet server; and no station left unable to connect.
    printSummary("bench_launch_load",
                 QStringLiteral("click to process started, p99 of %1 stations at once against "
                                "the median of one alone")
                     .arg(kStations),
                 kGoalP99Ratio, p99 / single);
    printSummary("bench_launch_load",
                 QStringLiteral("stations that could not connect, of %1").arg(kStations), 0,
                 failedToConnect);
    if (!faults.isEmpty()) {
      std::fprintf(stderr, "bench_launch_load: %d faults, the first: %s\n", int(faults.size()),
                   qPrintable(faults.first()));
      return 1;
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_launch_load: %s\n", e.what());
    return 1;
  }
}
