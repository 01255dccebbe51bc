/*
 * Resolves the backup path stored in the company list's current row against the station root,
 * reads the script found there and runs it with the central connection.
 */
#include "backup/BackupSession.h"

#include <QFileInfo>

#include "db/Query.h"

namespace qs {

// The list and the connection are held by reference, so both must outlive the session.
BackupSession::BackupSession(const Query& companyList, StationRoot root, Connection& connection)
    : companyList_(companyList), root_(std::move(root)), connection_(connection) {}

QString BackupSession::storedPath() const {
  if (!companyList_.hasCurrentRow()) return QString();
  return companyList_.text(QStringLiteral("PATHCOPIAS"));
}

std::optional<QString> BackupSession::scriptFile(const QString& storedPath) const {
  // An empty path would name the station root itself.
  if (storedPath.isEmpty()) return std::nullopt;
  const QString file = root_.resolve(storedPath);
  if (!QFileInfo(file).isFile()) return std::nullopt;
  return file;
}

QString BackupSession::missingScriptMessage(const QString& storedPath) {
  return QStringLiteral("Ficheiro de Cópia de Segurança inexistente nesta Localiz : ") + storedPath;
}

BackupCommands BackupSession::commands() const {
  return BackupCommands::read(root_.backupCommandsFile());
}

// None covers no current row, an empty path and a folder alike; a file that is there but
// unreadable throws instead.
std::optional<BackupScript> BackupSession::readScript() const {
  const std::optional<QString> file = scriptFile(storedPath());
  if (!file) return std::nullopt;
  return BackupScript::read(*file);
}

void BackupSession::run(const BackupScript& script) const { script.run(connection_); }

}  // namespace qs
