#include "log/DiagnosticLog.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <cstring>
#include <memory>
#include <mutex>

#include "log/LogLine.h"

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
  if (!inHandler) {
    inHandler = true;
    const QByteArray line = logLine(LogTime::now(), s.pid, type, category, text);
    {
      const std::lock_guard<std::mutex> lock(s.mutex);
      if (s.file) s.file->append(line);
    }
    inHandler = false;
  }
  if (s.previous && std::strncmp(category, "qs.", 3) != 0) s.previous(type, context, text);
}

}  // namespace

void DiagnosticLog::install(const QString& path, LogSettings::Level level, LogLimits limits) {
  State& s = state();
  {
    const std::lock_guard<std::mutex> lock(s.mutex);
    s.file = std::make_unique<LogFile>(path, limits);
    s.pid = QCoreApplication::applicationPid();
  }
  // Plain qDebug() ("default") follows the program's level too; Qt's own
  // categories keep their debug lines off unless QT_LOGGING_RULES says.
  QLoggingCategory::setFilterRules(level == LogSettings::Level::Debug
                                       ? QStringLiteral("qs.*.debug=true\ndefault.debug=true")
                                       : QStringLiteral("qs.*.debug=false\ndefault.debug=false"));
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
