#include "launch/ReportingProgramStarter.h"

#include <QDir>
#include <QFileInfo>

#include "log/LogCategories.h"
#include "platform/Prompter.h"

namespace qs {

bool ReportingProgramStarter::start(const QString& folder, const QString& file,
                                    const QStringList& arguments,
                                    const StartEnvironment& environment) {
  if (starter_.start(folder, file, arguments, environment)) return true;
  const QString failure = failureMessage(QDir(folder).filePath(file), starter_.failureText());
  qCWarning(lcLaunch).noquote() << failure;
  prompter_.message(failure);
  return false;
}

QString ReportingProgramStarter::failureMessage(const QString& path, const QString& systemText) {
  // The order of the tests matters: a missing path is also neither a folder nor executable, and a
  // folder on Unix usually counts as executable, so each answer relies on the tests before it.
  const QFileInfo info(path);
  const QString shown = QDir::toNativeSeparators(path);
  QString why;
  if (!systemText.isEmpty())
    why = systemText;
  else if (!info.exists())
    why = QStringLiteral("o ficheiro não existe.");
  else if (info.isDir())
    why = QStringLiteral("é uma pasta, não um programa.");
  else if (!info.isExecutable())
    why = QStringLiteral("o ficheiro não é executável.");
  else
    why = QStringLiteral("o sistema recusou-se a executá-lo.");
  return QStringLiteral("Não foi possível iniciar o programa %1: %2").arg(shown, why);
}

}  // namespace qs
