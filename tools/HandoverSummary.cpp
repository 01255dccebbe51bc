/*
 * Works out which station a module program belongs to and turns the handover rows of its computer
 * into lines of text. A caller gets the key from applicationKeyFor and the root from rootFor, then
 * passes both to read, which opens a connection of its own for each call. An empty key is allowed
 * and only means that no line is marked.
 */
#include "HandoverSummary.h"

#include <QDir>
#include <QFileInfo>

#include "db/Query.h"
#include "modules/ModuleCatalogue.h"
#include "schema/CentralQueries.h"
#include "schema/CentralTables.h"
#include "station/CentralConnection.h"
#include "station/CentralCredentials.h"
#include "station/MenuSettings.h"
#include "station/StationFiles.h"

namespace qs {

StationRoot HandoverSummary::rootFor(const QStringList& arguments, const QString& programFolder) {
  const QString rootOption = StationRoot::optionValue(arguments);
  if (!rootOption.isEmpty() || !qEnvironmentVariable("QUILLETSOFT_ROOT").isEmpty())
    return StationRoot::fromOption(rootOption);
  QDir folder(QFileInfo(programFolder).absoluteFilePath());
  for (QDir up = folder;;) {
    // The name is tested before going up, so the program's own folder counts: /st/Programas and
    // /st/Programas/Layouts both give /st. Letter case must match.
    if (up.dirName() == QLatin1String("Programas") && up.cdUp())
      return StationRoot(up.absolutePath());
    if (!up.cdUp()) break;
  }
  // Only the copy climbed, so this is the parent of the program's folder: /a/b gives /a.
  folder.cdUp();
  return StationRoot(folder.absolutePath());
}

QStringList HandoverSummary::read(const StationRoot& root, const QString& applicationKey) {
  // The menu takes the computer name from the last line of the file, 40
  // characters at most; so does a module looking for its row.
  const QStringList lines = StationFiles::readLines(root.computerNameFile());
  const QString computerName =
      lines.isEmpty() ? QString() : StationFiles::firstCharacters(lines.last(), 40);

  const MenuSettings settings = MenuSettings::load(root.settingsFile());
  const CentralCredentials& login = CentralCredentials::library();
  auto connection =
      CentralConnection::open(root, settings, StationFiles::decodeLine(login.userName()),
                              StationFiles::decodeLine(login.password()));
  Query handover(*connection, QString::fromLatin1(central::kParamutilSelect),
                 &central::paramutil());
  handover.setParam(QStringLiteral("XCompStr"), computerName);
  handover.open();

  QStringList own;
  QStringList others;
  for (int row = 0; row < handover.rowCount(); ++row) {
    const QString key = handover.value(row, "APLICACAO").toString();
    // One arg call fills all five places at once, so a value that itself contains %2 stays as it
    // is.
    const QString line =
        QStringLiteral("%1 | company %2 | %3 | %4 | %5")
            .arg(handover.value(row, "UTIL").toString(), handover.value(row, "EMPNRO").toString(),
                 key, handover.value(row, "ANO").toString(),
                 handover.value(row, "DATA").toDate().toString(Qt::ISODate));
    // Without the empty check, a program with no key would mark rows whose APLICACAO is empty as
    // its own.
    if (!applicationKey.isEmpty() && key == applicationKey)
      own << QStringLiteral("» ") + line;
    else
      others << line;
  }
  const QStringList rows = own + others;
  return rows;
}

QString HandoverSummary::applicationKeyFor(const QString& fileName) {
  for (const Module& module : ModuleCatalogue::all())
    if (module.startedFile == fileName) return module.applicationKey;
  return {};
}

}  // namespace qs
