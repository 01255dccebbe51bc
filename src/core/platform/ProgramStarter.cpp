#include "platform/ProgramStarter.h"

#include <QDir>
#include <QProcess>

namespace qs {

bool ProcessStarter::start(const QString& folder, const QString& file,
                           const QStringList& arguments) {
  processId_ = 0;
  // A refusal is logged by the caller, who knows what was being started.
  return QProcess::startDetached(QDir(folder).filePath(file), arguments, folder, &processId_);
}

bool ProcessStarter::startWatched(const QString& folder, const QString& file,
                                  const QStringList& arguments, std::function<void(int)> ended) {
  processId_ = 0;
  auto* process = new QProcess;
  process->setProgram(QDir(folder).filePath(file));
  process->setArguments(arguments);
  process->setWorkingDirectory(folder);
  // The program's own terminal and no input: no pipe to the menu that would
  // break under it when the menu ends first.
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  process->setStandardInputFile(QProcess::nullDevice());
  QObject::connect(process, &QProcess::finished, process,
                   [process, ended = std::move(ended)](int code, QProcess::ExitStatus status) {
                     ended(status == QProcess::NormalExit ? code : -1);
                     process->deleteLater();
                   });
  process->start();
  if (!process->waitForStarted()) {
    failureText_ = process->errorString();
    delete process;
    return false;
  }
  failureText_.clear();
  processId_ = process->processId();
  return true;
}

}  // namespace qs
