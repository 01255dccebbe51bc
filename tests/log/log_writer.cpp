// Writes numbered lines to the diagnostic log through the real handler, for
// the test of two programs sharing one log:
//   log_writer <log file> <tag> <lines> <rotation bytes> <old files kept>
#include <QByteArray>

#include <cstdlib>

#include "log/DiagnosticLog.h"
#include "log/LogCategories.h"

int main(int argc, char** argv) {
  if (argc != 6) return 2;
  qs::DiagnosticLog::install(QString::fromLocal8Bit(argv[1]), qs::LogLevel::Info,
                             {std::atoll(argv[4]), std::atoi(argv[5])});
  const int lines = std::atoi(argv[3]);
  // About as long as a line of the program: some 100 bytes in all.
  const QByteArray filler(40, 'x');
  for (int i = 0; i < lines; ++i) qCInfo(qs::lcStart, "%s %05d %s", argv[2], i, filler.constData());
  return 0;
}
