#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

namespace qs {

// Another program (log_writer --hold) that holds the lock of the log at
// `log` for `ms` milliseconds from its start, until it ends or is ended.
class LockHolder {
 public:
  LockHolder(const QString& log, int ms) {
    process_.start(QStringLiteral(LOG_WRITER), {"--hold", log, QString::number(ms)});
    QByteArray said;
    while (!said.contains('\n') && process_.waitForReadyRead(10000))
      said += process_.readAllStandardOutput();
    held_ = said.trimmed() == "held";
  }
  ~LockHolder() { release(); }
  bool held() const { return held_; }
  void release() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished();
  }

 private:
  QProcess process_;
  bool held_ = false;
};

}  // namespace qs
