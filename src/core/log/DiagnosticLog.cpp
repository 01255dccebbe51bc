#include "log/DiagnosticLog.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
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
  QStringList secrets;  // longest first
};

// Never destroyed: a message may still come from another thread, or from a
// destructor, while the program ends.
State& state() {
  static State* const s = new State;
  return *s;
}

// Each of `secrets` that stands between two characters that are neither
// letters nor digits (or an end of the text) becomes "***". A word that only
// holds a short secret ("sa" in "usada") is left as it is.
QString withoutSecrets(QString text, const QStringList& secrets) {
  const auto bound = [&text](qsizetype at) {
    return at < 0 || at >= text.size() || !text.at(at).isLetterOrNumber();
  };
  for (const QString& secret : secrets) {
    for (qsizetype at = text.indexOf(secret); at >= 0; at = text.indexOf(secret, at)) {
      if (bound(at - 1) && bound(at + secret.size())) {
        text.replace(at, secret.size(), QStringLiteral("***"));
        at += 3;
      } else {
        at += 1;
      }
    }
  }
  return text;
}

// A message from inside the handler itself is not written again.
thread_local bool inHandler = false;

void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  State& s = state();
  const char* category = context.category ? context.category : "default";
  QString shown = text;
  if (!inHandler) {
    inHandler = true;
    const std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.secrets.isEmpty()) shown = withoutSecrets(text, s.secrets);
    if (s.file) s.file->append(logLineRest(s.pid, type, category, shown));
    inHandler = false;
  }
  if (s.previous && std::strncmp(category, "qs.", 3) != 0) s.previous(type, context, shown);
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

void DiagnosticLog::keepOut(const QString& secret) {
  if (secret.isEmpty()) return;
  State& s = state();
  const std::lock_guard<std::mutex> lock(s.mutex);
  if (s.secrets.contains(secret)) return;
  s.secrets << secret;
  // A secret that holds another one is replaced whole first.
  std::sort(s.secrets.begin(), s.secrets.end(),
            [](const QString& a, const QString& b) { return a.size() > b.size(); });
}

QString DiagnosticLog::path() {
  State& s = state();
  const std::lock_guard<std::mutex> lock(s.mutex);
  return s.file ? s.file->path() : QString();
}

}  // namespace qs
