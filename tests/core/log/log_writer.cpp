// Helper program of the log's tests.
//
//   log_writer <log file> <tag> <lines> <rotation bytes> <old files kept>
//     writes numbered lines to the diagnostic log through the real handler,
//     for the test of two programs sharing one log;
//   log_writer --hold <log file> <milliseconds>
//     takes the lock the log's lines take turns with, says "held" on
//     standard output and keeps it that long: another program that holds it
//     (stopped in a debugger, or any program that locks the file).
#include <QByteArray>
#include <QFileInfo>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "log/DiagnosticLog.h"
#include "log/LogCategories.h"
#include "platform/SharedFolder.h"

namespace {

int hold(const char* log, int ms) {
  const QFileInfo file(QString::fromLocal8Bit(log));
  qs::SharedFolder folder(file.path());
  QString reason = folder.open();
  const qs::SharedFolder::Handle lock =
      reason.isEmpty() ? folder.openFile(file.fileName() + QStringLiteral(".lock"), true, &reason)
                       : qs::SharedFolder::kNoFile;
  if (lock == qs::SharedFolder::kNoFile ||
      qs::SharedFolder::lock(lock, 60000, &reason) != qs::SharedFolder::Lock::Taken) {
    std::fprintf(stderr, "log_writer: no lock: %s\n", qPrintable(reason));
    return 1;
  }
  std::puts("held");
  std::fflush(stdout);
  QThread::msleep(ms);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--hold") == 0) return hold(argv[2], std::atoi(argv[3]));
  if (argc != 6) return 2;
  qs::DiagnosticLog::install(QString::fromLocal8Bit(argv[1]), qs::LogLevel::Info,
                             {std::atoll(argv[4]), std::atoi(argv[5])});
  const int lines = std::atoi(argv[3]);
  // About as long as a line of the program: some 100 bytes in all.
  const QByteArray filler(40, 'x');
  for (int i = 0; i < lines; ++i) qCInfo(qs::lcStart, "%s %05d %s", argv[2], i, filler.constData());
  return 0;
}
