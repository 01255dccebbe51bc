#include "platform/ProgramStarter.h"

#include <QDir>
#include <QProcess>

#include "log/LogCategories.h"

namespace qs {

bool ProcessStarter::start(const QString& folder, const QString& file,
                           const QStringList& arguments, const StartEnvironment& environment) {
  const QString path = QDir(folder).filePath(file);
  QProcess process;
  process.setProgram(path);
  process.setArguments(arguments);
  process.setWorkingDirectory(folder);
  if (!environment.isEmpty()) {
    // The menu's own environment as it is now, with the changes.
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (const QString& name : environment.withheld) variables.remove(name);
    for (auto it = environment.values.cbegin(); it != environment.values.cend(); ++it)
      variables.insert(it.key(), it.value());
    process.setProcessEnvironment(variables);
  }
  qint64 pid = 0;
  // A refusal is logged by the caller, who knows what was being started.
  if (!process.startDetached(&pid)) return false;
  qCInfo(lcLaunch).noquote() << path << "iniciado, pid" << pid;
  return true;
}

}  // namespace qs
