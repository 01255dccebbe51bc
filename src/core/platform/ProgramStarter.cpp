#include "platform/ProgramStarter.h"

#include <QDir>
#include <QProcess>

#include "log/LogCategories.h"

namespace qs {

bool ProcessStarter::start(const QString& folder, const QString& file,
                           const QStringList& arguments) {
  const QString path = QDir(folder).filePath(file);
  qint64 pid = 0;
  // A refusal is logged by the caller, who knows what was being started.
  if (!QProcess::startDetached(path, arguments, folder, &pid)) return false;
  qCInfo(lcLaunch).noquote() << path << "iniciado, pid" << pid;
  return true;
}

}  // namespace qs
