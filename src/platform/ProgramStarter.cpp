/*
 * Launches a program detached, its path joined from folder and file, and reports only whether it
 * started.
 */
#include "platform/ProgramStarter.h"

#include <QDir>
#include <QProcess>

namespace qs {

bool ProcessStarter::start(const QString& folder, const QString& file,
                           const QStringList& arguments) {
  return QProcess::startDetached(QDir(folder).filePath(file), arguments, folder);
}

}  // namespace qs
