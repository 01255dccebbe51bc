/*
 * Turns a request into the files and folders of a new station. write() first asks refusal(), which
 * tests the values and looks for files already there, and only then saves the computer name, the
 * type with the server, the settings and, where writesAlias() says so, the alias. Each step adds a
 * line to the returned list. A failure throws and leaves what was saved before it in place.
 */
#include "station/NewStation.h"

#include <QDir>
#include <QFileInfo>

#include "alias/AliasFile.h"
#include "alias/AliasProvisioner.h"
#include "db/DbError.h"
#include "db/Engine.h"
#include "db/SqliteEngine.h"
#include "platform/Error.h"
#include "platform/RegularFile.h"
#include "schema/CentralTables.h"
#include "station/CentralConnection.h"
#include "station/SettingsKeys.h"
#include "station/StationFiles.h"

namespace qs {
namespace {

constexpr int kServerNameLength = 40;  // what the station-type line holds after its letter

QString shown(const StationRoot& root, const QString& path) {
  return QDir::toNativeSeparators(QDir(root.path()).relativeFilePath(path));
}

// Makes the file's folder first. RegularFile::save() answers with an error text, empty on success,
// which is turned into an Error here so that write() stops at the first failure.
void save(const QString& path, const QByteArray& bytes) {
  if (!QDir().mkpath(QFileInfo(path).absolutePath()))
    throw Error(Error::Category::File,
                QStringLiteral("Não foi possível fazer a pasta %1.")
                    .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath())));
  const QString error = RegularFile::save(path, bytes);
  if (!error.isEmpty())
    throw Error(Error::Category::File, QStringLiteral("Não foi possível gravar %1: %2")
                                           .arg(QDir::toNativeSeparators(path), error));
}

}  // namespace

NewStation::NewStation(const StationRoot& root, const Variant& variant)
    : root_(root), variant_(variant) {}

bool NewStation::writesAlias(const Request& request) const {
  // A workstation's menu writes it itself at every start.
  return request.stationType == QLatin1String("S") || !variant_.aliasOperations;
}

// refusal() looks for exactly these paths, so a file added to write() must be added here too, or
// an existing one would go unnoticed.
QStringList NewStation::files(const Request& request) const {
  QStringList paths{root_.computerNameFile(), root_.stationTypeFile(), root_.settingsFile()};
  if (writesAlias(request)) paths << root_.aliasFile();
  return paths;
}

// Returns the first reason found, or an empty text when the request can be carried out. It writes
// nothing.
QString NewStation::refusal(const Request& request) const {
  const int computerWidth = central::paramutil().column(QStringLiteral("COMP_NAME"))->width;
  // The name must fit both the COMP_NAME column and the variant's own limit: with a width of 20
  // and a limit of 15, 15 counts.
  const int computerLimit = qMin(computerWidth, variant_.computerNameLimit);
  if (request.computerName.isEmpty())
    return QStringLiteral("Falta o nome do computador (--computer).");
  // A name that changes when cut to the limit was too long. It is refused, not shortened, so the
  // station never gets a name other than the one asked for.
  if (StationFiles::firstCharacters(request.computerName, computerLimit) != request.computerName)
    return QStringLiteral("O nome do computador tem mais de %1 caracteres: %2")
        .arg(computerLimit)
        .arg(request.computerName);
  // Compared exactly, so a small "p" is refused: the type is written as given, and StationCheck
  // looks for a capital "P".
  if (request.stationType != QLatin1String("P") && request.stationType != QLatin1String("S"))
    return QStringLiteral(
               "O tipo do computador (--type) é P, posto de trabalho, ou S, servidor, "
               "não \"%1\".")
        .arg(request.stationType);
  if (request.serverName.isEmpty())
    return QStringLiteral("Falta o servidor da base de dados central (--server).");
  if (StationFiles::firstCharacters(request.serverName, kServerNameLength) != request.serverName)
    return QStringLiteral("O nome do servidor tem mais de %1 caracteres: %2")
        .arg(kServerNameLength)
        .arg(request.serverName);
  // Each name goes into a file as a single line, which a line break inside it would split.
  for (const QString& value : {request.computerName, request.serverName})
    if (const std::optional<QString> controls = StationFiles::controlsShown(value))
      return QStringLiteral("\"%1\" tem caracteres de controlo.").arg(*controls);
  // The engine made here is dropped; only whether makeEngine() throws for the name matters.
  try {
    makeEngine(request.engine);
  } catch (const DbError&) {
    return QStringLiteral("O motor (--engine) é postgresql, sqlserver ou sqlite, não \"%1\".")
        .arg(request.engine);
  }
  // For sqlite the server name is tested against the data folder. The default folder is the right
  // one, as settingsText() writes that key commented out.
  if (request.engine == QLatin1String("sqlite")) {
    const QString problem = SqliteEngine::serverFolderProblem(
        root_.resolve(settingkeys::kDataFolder.fallbackText()), request.serverName);
    if (!problem.isEmpty()) return problem;
  }
  // Every file already there is gathered, so that one message names them all.
  QStringList there;
  for (const QString& path : files(request))
    if (QFileInfo::exists(path)) there << QDir::toNativeSeparators(path);
  if (!there.isEmpty())
    return QStringLiteral("O posto já tem %1; nada foi gravado. Para o refazer, apague-%2 antes.")
        .arg(there.join(QStringLiteral(", ")),
             there.size() == 1 ? QStringLiteral("o") : QStringLiteral("os"));
  return {};
}

QString NewStation::settingsText(const QString& engine, const QString& computerName,
                                 const QString& programName) {
  QString text = QStringLiteral(
                     "; Menu.ini do posto %1, feito por %2 --new-station.\n"
                     "; Uma chave em comentário (\";\" no início) fica com o valor que mostra, o "
                     "que o menu\n; toma quando ela falta; para a mudar, tire o \";\".\n")
                     .arg(computerName, programName);
  QString section;
  for (const SettingKey* key : settingkeys::kAll) {
    // A heading is written whenever the section differs from the previous key's, so the keys of a
    // section must stand together in kAll or its heading would appear twice.
    if (section != QLatin1String(key->section)) {
      section = QString::fromLatin1(key->section);
      text += QStringLiteral("\n[%1]\n").arg(section);
    }
    text += QStringLiteral("; %1\n").arg(QString::fromUtf8(key->meaning));
    // Compared by address, so kAll must point to kEngine itself. Engine is the one key written
    // without ";": for sqlite the line is "Engine=sqlite", and MenuSettings then finds the engine
    // named.
    if (key == &settingkeys::kEngine)
      text += QStringLiteral("%1=%2\n").arg(QString::fromLatin1(key->name), engine);
    else
      text += QStringLiteral(";%1=%2\n").arg(QString::fromLatin1(key->name), key->fallbackText());
  }
  return text;
}

// Throws an Error with the text of refusal() before anything is saved.
QStringList NewStation::write(const Request& request) const {
  const QString refused = refusal(request);
  if (!refused.isEmpty()) throw Error(Error::Category::File, refused);
  QStringList written;
  // CR LF, as the station files have always been written.
  save(root_.computerNameFile(), request.computerName.toUtf8() + "\r\n");
  written << QStringLiteral("%1: %2").arg(shown(root_, root_.computerNameFile()),
                                          request.computerName);
  // Type and server share one line without a separator: "P" and "SRV1" give "PSRV1".
  save(root_.stationTypeFile(), (request.stationType + request.serverName).toUtf8() + "\r\n");
  written << QStringLiteral("%1: %2 (%3), servidor %4")
                 .arg(shown(root_, root_.stationTypeFile()), request.stationType,
                      request.stationType == QLatin1String("P")
                          ? QStringLiteral("posto de trabalho")
                          : QStringLiteral("servidor"),
                      request.serverName);
  save(root_.settingsFile(),
       settingsText(request.engine, request.computerName, variant_.programName).toUtf8());
  written << QStringLiteral("%1: motor %2").arg(shown(root_, root_.settingsFile()), request.engine);
  if (writesAlias(request)) {
    // Passes true instead of the variant's aliasOperations, because the alias is also wanted here
    // from a variant that has them off.
    AliasProvisioner(AliasFile(root_.aliasFile()), true)
        .createAliasNameQvxGeral(request.serverName);
    written << QStringLiteral("%1: %2 no servidor %3")
                   .arg(shown(root_, root_.aliasFile()),
                        QString::fromLatin1(CentralConnection::kAliasName), request.serverName);
  }
  // The folders the modules are started from, empty until the update fills them.
  for (const QString& folder : {root_.programsFolder(), root_.layoutsFolder()}) {
    // mkpath() also succeeds when the folder exists, so folders left from before are no obstacle.
    if (!QDir().mkpath(folder))
      throw Error(Error::Category::File, QStringLiteral("Não foi possível fazer a pasta %1.")
                                             .arg(QDir::toNativeSeparators(folder)));
  }
  written << QStringLiteral("%1, %2: as pastas dos programas")
                 .arg(shown(root_, root_.programsFolder()), shown(root_, root_.layoutsFolder()));
  return written;
}

}  // namespace qs
