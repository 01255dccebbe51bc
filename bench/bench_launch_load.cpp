// 200 stations, each its own computer with its own connection and alias file,
// launching 50 modules each at the same time against one PostgreSQL central
// database (a mix of application keys, "FACTURACAO" from both the base and
// the billing module, companies and working dates changing). Afterwards every
// computer must have exactly one handover row per application key it
// launched, holding what its last launch of that key wrote, and no row of
// another computer; no launch may end in an error. Prints the median and p99
// of one handover step under that load, and the median of a single station
// launching alone in the same run.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <latch>
#include <thread>
#include <vector>

#include "CentralSchema.h"
#include "LaunchBenchStation.h"
#include "RecordingProgramStarter.h"
#include "SampleRows.h"
#include "TestDatabase.h"
#include "db/Query.h"
#include "modules/ModuleCatalogue.h"

using namespace qs;

namespace {

constexpr int kStations = 200;
constexpr int kLaunches = 50;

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
  std::vector<double> handoverMs;
  QHash<QString, Written> lastByKey;
  QStringList errors;
};

// One station's 50 launches. The handover step is timed from the update step
// (which runs just before it) to the start (just after it).
StationRun runStation(const ConnectionParams& params, const QString& rootPath, int station,
                      std::latch* ready) {
  StationRun run;
  try {
    QDir().mkpath(rootPath);
    auto connection = Connection::open(params);
    QElapsedTimer timer;
    struct TimingStarter : RecordingProgramStarter {
      QElapsedTimer* timer;
      std::vector<double>* ms;
      bool start(const QString& folder, const QString& file, const QStringList& args) override {
        ms->push_back(timer->nsecsElapsed() / 1e6);
        return RecordingProgramStarter::start(folder, file, args);
      }
    } starter;
    starter.timer = &timer;
    starter.ms = &run.handoverMs;
    LaunchBenchStation s(*connection, rootPath, computerOf(station), starter,
                         [&timer](const QString&) { timer.start(); });
    if (ready) ready->arrive_and_wait();
    for (int i = 0; i < kLaunches; ++i) {
      const QString& button = kButtons[(station + i * 3) % kButtons.size()];
      const int company = 1 + (station + i) % 3;
      const QDate day(2026, 1 + i % 12, 1 + station % 28);
      s.choose(company);
      if (!s.click(button, day)) break;
      run.lastByKey.insert(ModuleCatalogue::byButton(button)->applicationKey, {company, day});
    }
    run.errors = s.prompter.events;
  } catch (const std::exception& e) {
    run.errors << QString::fromUtf8(e.what());
    if (ready) ready->count_down();
  }
  return run;
}

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QString reason;
  if (!TestDatabase::postgresAvailable(&reason)) {
    std::printf("postgresql: not measured (%s)\n", qPrintable(reason));
    return 0;
  }
  try {
    TestDatabase db("postgresql");
    CentralSchema::create(db.connection(), 9, true);
    SampleRows::insertAll(db.connection());
    // Every real computer writes its aliases to a disk of its own; here the
    // 200 share one machine, so their alias files live in memory where it
    // has some, and the step is timed against the central database's load
    // rather than against 200 computers' worth of file syncs on one disk.
    const QString memory = QStringLiteral("/dev/shm");
    QTemporaryDir roots((QFileInfo(memory).isDir() ? memory : QDir::tempPath()) +
                        QStringLiteral("/qs-load-XXXXXX"));
    auto rootOf = [&](int station) { return QDir(roots.path()).filePath(computerOf(station)); };

    // A station alone first: the same launches with no one else working.
    const StationRun alone = runStation(db.params(), rootOf(kStations), kStations, nullptr);
    if (!alone.errors.isEmpty()) {
      std::fprintf(stderr, "single station: %s\n", qPrintable(alone.errors.join("; ")));
      return 1;
    }

    std::vector<StationRun> runs(kStations);
    std::latch ready(kStations);
    std::vector<std::thread> threads;
    QElapsedTimer wall;
    wall.start();
    for (int i = 0; i < kStations; ++i)
      threads.emplace_back(
          [&, i] { runs[size_t(i)] = runStation(db.params(), rootOf(i), i, &ready); });
    for (std::thread& t : threads) t.join();
    const double seconds = wall.nsecsElapsed() / 1e9;

    // What the table holds, against what each computer's launches wrote.
    QStringList faults;
    std::vector<double> loaded;
    QHash<QString, Written> expected;  // "computer|key"
    for (int i = 0; i < kStations; ++i) {
      const StationRun& r = runs[size_t(i)];
      if (!r.errors.isEmpty()) faults << computerOf(i) + ": " + r.errors.join("; ");
      if (int(r.handoverMs.size()) != kLaunches)
        faults << QStringLiteral("%1 launched %2 of %3")
                      .arg(computerOf(i))
                      .arg(r.handoverMs.size())
                      .arg(kLaunches);
      loaded.insert(loaded.end(), r.handoverMs.begin(), r.handoverMs.end());
      for (auto it = r.lastByKey.begin(); it != r.lastByKey.end(); ++it)
        expected.insert(computerOf(i) + '|' + it.key(), it.value());
    }
    for (auto it = alone.lastByKey.begin(); it != alone.lastByKey.end(); ++it)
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

    std::printf(
        "postgresql, %d stations x %d launches in %.1f s: handover step p50 %.2f ms, p99 %.2f ms; "
        "one station alone: median %.2f ms (%.1fx under load); %d rows checked; alias files in "
        "%s\n",
        kStations, kLaunches, seconds, percentile(loaded, 0.5), percentile(loaded, 0.99),
        percentile(alone.handoverMs, 0.5),
        percentile(loaded, 0.5) / percentile(alone.handoverMs, 0.5), int(rows.rowCount()),
        qPrintable(QFileInfo(roots.path()).path()));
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
