#include "log/DiagnosticLog.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QStringList>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "log/LogLine.h"
#include "log/SecretGuard.h"

namespace qs {
namespace {

struct State {
  std::mutex mutex;  // one line at a time into the file, from any thread
  std::unique_ptr<LogFile> file;
  QtMessageHandler previous = nullptr;
  qint64 pid = 0;
};

// Never destroyed: a message may still come from another thread, or from a
// destructor, while the program ends.
State& state() {
  static State* const s = new State;
  return *s;
}

// A message from inside the handler itself is not written again.
thread_local bool inHandler = false;

void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  State& s = state();
  const char* category = context.category ? context.category : "default";
  // The program's own lines never hold a secret and are written as they
  // are. Qt's own messages, a SQL driver's warning among them, may quote
  // the login they were given.
  const bool own = std::strncmp(category, "qs.", 3) == 0;
  const QString shown = own ? text : SecretGuard::program().cleaned(text);
  if (!inHandler) {
    inHandler = true;
    const std::lock_guard<std::mutex> lock(s.mutex);
    if (s.file) s.file->append(logLineRest(s.pid, type, category, shown));
    inHandler = false;
  }
  if (s.previous && !own) s.previous(type, context, shown);
}

// Lines kept while another program held the lock go out before the end.
void flushAtExit() {
  State& s = state();
  const std::lock_guard<std::mutex> lock(s.mutex);
  if (s.file) s.file->flush();
}

}  // namespace

void DiagnosticLog::install(const QString& path, LogLevel level, LogLimits limits) {
  State& s = state();
  {
    const std::lock_guard<std::mutex> lock(s.mutex);
    s.file = std::make_unique<LogFile>(path, limits);
    s.pid = QCoreApplication::applicationPid();
  }
  static const bool flushedAtExit = std::atexit(flushAtExit) == 0;
  Q_UNUSED(flushedAtExit);
  // Plain qDebug() ("default") follows the program's level too; Qt's own
  // categories keep their debug lines off unless QT_LOGGING_RULES says.
  QLoggingCategory::setFilterRules(level == LogLevel::Debug
                                       ? QStringLiteral("qs.*.info=true\nqs.*.debug=true\n"
                                                        "default.debug=true")
                                       : QStringLiteral("qs.*.info=true\nqs.*.debug=false\n"
                                                        "default.debug=false"));
  const QtMessageHandler previous = qInstallMessageHandler(handleMessage);
  if (previous != handleMessage) s.previous = previous;
}

void DiagnosticLog::uninstall() {
  State& s = state();
  qInstallMessageHandler(s.previous);
  s.previous = nullptr;
  QLoggingCategory::setFilterRules(QString());
  const std::lock_guard<std::mutex> lock(s.mutex);
  s.file.reset();
}

QString DiagnosticLog::path() {
  State& s = state();
  const std::lock_guard<std::mutex> lock(s.mutex);
  return s.file ? s.file->path() : QString();
}

}  // namespace qs
