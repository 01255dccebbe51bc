// The copy of a 256 MiB module from a share folder into the programs folder
// through the update's file copy, watched by the menu's progress dialog as a
// click's update runs it (offscreen), against `cp` of the same file followed
// by `sync` of the copy, measured in the same run. Every copy is checked
// byte for byte against the source, outside the timing. Before every measurement the
// disk is synced, the previous copy removed and the source read through, so
// both start with the source in the cache and nothing else to write. Also
// prints the copy's speed with other buffer sizes, to show the choice of
// FileCopy::kBufferSize.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <stdexcept>

#include <unistd.h>

#include "BenchSummary.h"
#include "update/CopyProgressDialog.h"
#include "update/FileCopy.h"

using namespace qs;

namespace {

constexpr qint64 kSize = qint64(256) << 20;
constexpr int kRuns = 7;
constexpr int kSweepRuns = 3;

void makeSource(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error(qPrintable(file.errorString()));
  QByteArray chunk(4 << 20, '\0');
  for (qint64 written = 0; written < kSize; written += chunk.size()) {
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(chunk.data()),
                                          chunk.size() / 4);
    if (file.write(chunk) != chunk.size()) throw std::runtime_error(qPrintable(file.errorString()));
  }
  file.flush();
  ::fsync(file.handle());
}

// The same starting point for every measurement.
void settle(const QString& source, const QString& copy) {
  QFile::remove(copy);
  ::sync();
  QFile file(source);
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error(qPrintable(file.errorString()));
  QByteArray buffer(4 << 20, '\0');
  while (file.read(buffer.data(), buffer.size()) > 0) {
  }
}

// The copy holds the source's bytes.
bool sameBytes(const QString& source, const QString& copy) {
  QFile a(source), b(copy);
  if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.size() != b.size())
    return false;
  QByteArray x(4 << 20, '\0'), y(4 << 20, '\0');
  for (;;) {
    const qint64 n = a.read(x.data(), x.size());
    if (n < 0 || b.read(y.data(), y.size()) != n) return false;
    if (n == 0) return true;
    if (std::memcmp(x.constData(), y.constData(), size_t(n)) != 0) return false;
  }
}

void run(const QString& program, const QStringList& arguments) {
  if (QProcess::execute(program, arguments) != 0)
    throw std::runtime_error(qPrintable(program + " failed"));
}

double median(QVector<double> values) {
  std::sort(values.begin(), values.end());
  return values.at(values.size() / 2);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  try {
    QTemporaryDir dir;
    const QString share = QDir(dir.path()).filePath("Partilha");
    const QString programs = QDir(dir.path()).filePath("Programas");
    QDir().mkpath(share);
    QDir().mkpath(programs);
    const QString source = QDir(share).filePath("Nucleus.Exe");
    const QString copy = QDir(programs).filePath("Nucleus.Exe");
    makeSource(source);

    auto measure = [&](const std::function<void()>& work) {
      settle(source, copy);
      QElapsedTimer timer;
      timer.start();
      work();
      const double ms = timer.nsecsElapsed() / 1e6;
      if (QFile(copy).size() != kSize || !sameBytes(source, copy))
        throw std::runtime_error("the copy does not hold the source's bytes");
      return ms;
    };
    const auto withCp = [&] {
      run("cp", {source, copy});
      run("sync", {copy});
    };
    // The menu's own dialog, as a click's update attaches it: shown once the
    // copy has run for half a second, repainted as it goes on.
    CopyProgressDialog progress;
    const auto withFileCopy = [&](qint64 buffer) {
      FileCopy copier(buffer);
      copier.setProgress(&progress);
      copier.copy(source, programs);
    };

    // Pairs of measurements, the order alternating, so that a disk that
    // slows down or speeds up for a while weighs on both sides of a ratio.
    struct Result {
      double ours, cp, ratio;
    };
    auto compare = [&](qint64 buffer, int pairs) {
      QVector<double> oursMs, cpMs, ratios;
      for (int i = 0; i < pairs; ++i) {
        double o, c;
        if (i % 2 == 0) {
          c = measure(withCp);
          o = measure([&] { withFileCopy(buffer); });
        } else {
          o = measure([&] { withFileCopy(buffer); });
          c = measure(withCp);
        }
        oursMs << o;
        cpMs << c;
        ratios << c / o;
      }
      return Result{median(oursMs), median(cpMs), median(ratios)};
    };

    std::printf("speed against cp + sync by buffer size (median of %d pairs):\n", kSweepRuns);
    for (qint64 buffer :
         {qint64(8) << 10, qint64(64) << 10, qint64(256) << 10, qint64(1) << 20, qint64(4) << 20}) {
      const Result r = compare(buffer, kSweepRuns);
      std::printf("  %5lld KiB: %9.3f ms against %9.3f ms, ratio %.3f\n", buffer >> 10, r.ours,
                  r.cp, r.ratio);
    }
    const Result r = compare(FileCopy::kBufferSize, kRuns);
    std::printf(
        "256 MiB copy: FileCopy (%lld KiB buffer) %.3f ms, cp + sync %.3f ms, speed ratio %.3f "
        "(median of %d pairs)\n",
        FileCopy::kBufferSize >> 10, r.ours, r.cp, r.ratio, kRuns);
    // At least 0.9 times the speed of cp + sync: at most 1/0.9 of its time.
    printSummary("bench_file_copy", QStringLiteral("256 MiB copy time against cp and sync"),
                 1 / 0.9, 1 / r.ratio);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_file_copy: %s\n", e.what());
    return 1;
  }
  return 0;
}
