/*
 * Settles which folder is the station root and builds the other paths from it. optionValue() takes
 * the root option out of the arguments, and fromOption() weighs it against the environment and the
 * default. The path methods only join names, without looking at the disk, and most build on
 * programsFolder(), so a change there moves them too.
 */
#include "station/StationRoot.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include "platform/PlatformDefaults.h"

namespace qs {

QString StationRoot::optionValue(const QStringList& arguments) {
  QCommandLineParser parser;
  // Lets -root DIR work like --root DIR; by default Qt would read -root as the short options r, o,
  // o and t.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.addOption(QCommandLineOption(optionName(), QString(), QStringLiteral("dir")));
  // Another program's options are unknown here, and not a failure.
  parser.parse(arguments);
  return parser.value(optionName());
}

StationRoot StationRoot::fromOption(const QString& rootOption) {
  // Made absolute now, against the current folder, so a later change of folder does not move the
  // root.
  if (!rootOption.isEmpty()) return StationRoot(QFileInfo(rootOption).absoluteFilePath());
  const QString fromEnvironment = qEnvironmentVariable(kEnvironmentVariable);
  if (!fromEnvironment.isEmpty()) return StationRoot(QFileInfo(fromEnvironment).absoluteFilePath());
  return StationRoot(QDir::fromNativeSeparators(defaultPath()));
}

QString StationRoot::defaultPath() { return QString::fromLatin1(platformdefaults::kStationRoot); }

QString StationRoot::programsFolder() const { return QDir(path_).filePath("Programas"); }
QString StationRoot::layoutsFolder() const { return QDir(programsFolder()).filePath("Layouts"); }
QString StationRoot::moduleFolder(ModuleFolder folder) const {
  return folder == ModuleFolder::Layouts ? layoutsFolder() : programsFolder();
}
QString StationRoot::stationFolder() const { return QDir(programsFolder()).filePath("Computador"); }
QString StationRoot::computerNameFile() const {
  return QDir(stationFolder()).filePath("Computador.txt");
}
QString StationRoot::stationTypeFile() const {
  return QDir(stationFolder()).filePath("TipoComputador.txt");
}
QString StationRoot::backupCommandsFile() const {
  return QDir(stationFolder()).filePath("Copias.Txt");
}
QString StationRoot::aliasFile() const { return QDir(path_).filePath("Aliases.cfg"); }
QString StationRoot::settingsFile() const { return QDir(path_).filePath("Menu.ini"); }

QString StationRoot::resolve(const QString& path) const {
  // With the root /opt/QuilletSoft, "Dados" gives /opt/QuilletSoft/Dados; a ".." in the path is
  // kept, not resolved.
  if (QDir::isAbsolutePath(path)) return path;
  return QDir(path_).filePath(path);
}

}  // namespace qs
