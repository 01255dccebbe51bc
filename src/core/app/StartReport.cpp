/*
 * Builds the two lines that introduce the program in the log, from the variant, the build's
 * constants and what Qt tells of the system.
 */
#include "app/StartReport.h"

#include <QDir>
#include <QSysInfo>

#include "platform/OwnProcess.h"
#include "platform/ProgramVersion.h"
#include "schema/UpgradeStep.h"

namespace qs {

QString StartReport::programLine(const Variant& variant, const QString& root, LogLevel level) {
  // One arg() call fills all the markers in a single pass, so a root folder with %1 in its name is
  // printed as it is.
  return QStringLiteral("%1 %2 (%3, esquema %4) a arrancar, raiz %5, registo %6")
      .arg(variant.programName, QString::fromLatin1(kProgramVersion),
           variant.serverBuild ? QStringLiteral("versão servidor")
                               : QStringLiteral("posto de trabalho"),
           schemaVersion(), QDir::toNativeSeparators(root),
           level == LogLevel::Debug ? QStringLiteral("debug") : QStringLiteral("info"));
}

QString StartReport::systemLine() {
  // qVersion() is the Qt loaded now, QT_VERSION_STR the one compiled against; they can differ.
  return QStringLiteral("compilação %1; Qt %2 (compilado com %3); %4, %5 %6; utilizador %7 em %8")
      .arg(QString::fromLatin1(kProgramBuild), QString::fromLatin1(qVersion()),
           QStringLiteral(QT_VERSION_STR), QSysInfo::prettyProductName(), QSysInfo::kernelType(),
           QSysInfo::kernelVersion(), OwnProcess::userName(), QSysInfo::machineHostName());
}

}  // namespace qs
