#include "session/StationCheck.h"

#include <QDir>

#include "alias/AliasConfig.h"
#include "platform/ErrorGuard.h"
#include "schema/UpgradeStep.h"
#include "station/CentralConnection.h"
#include "station/LogSettings.h"

namespace qs {
namespace {

// Values are shown between quotes: their blanks belong to them.
QString quoted(const QString& value) { return QLatin1Char('"') + value + QLatin1Char('"'); }

QStringList aliasLines(const Alias& alias) {
  AliasConfig config;
  config.addAlias(alias);
  QStringList lines = config.format().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  for (QString& line : lines) line.prepend(QStringLiteral("  "));
  return lines;
}

}  // namespace

StationCheck::StationCheck(const Variant& variant, const StationRoot& root)
    : variant_(variant),
      root_(root),
      aliases_(AliasFile(root.aliasFile()), variant.aliasOperations),
      session_(schema_),
      startup_(variant_, root_, *this, *this, aliases_, session_) {
  aliases_.holdWrites();
}

StationCheck::~StationCheck() = default;

bool StationCheck::question(const QString& text) {
  messages_ << text;
  return false;
}

bool StationCheck::run() {
  reportLog();
  bool identified = false;
  bool clean = runGuarded(*this, [this, &identified] { identified = startup_.identifyStation(); });
  // What was read before a stop is shown too: it tells where the stop was.
  reportIdentity();
  if (clean && identified) {
    clean = runGuarded(*this, [this] {
      reportAlias();
      startup_.checkCentralDatabase();
      reportDatabase();
    });
  }
  if (!clean || !identified) {
    failure_ = messages_.join(QLatin1Char(' '));
    return false;
  }
  return true;
}

void StationCheck::reportLog() {
  // Named only: the check makes neither the folder nor the file.
  const LogSettings log = LogSettings::load(root_.settingsFile());
  report_ << QStringLiteral("Registo: ") +
                 (log.level == LogSettings::Level::Off
                      ? QStringLiteral("desligado (Log/Level=off)")
                      : QDir::toNativeSeparators(logFilePath(root_, log, variant_.programName)));
}

void StationCheck::reportIdentity() {
  const StationIdentity& identity = session_.identity();
  report_ << QStringLiteral("Computador: ") + quoted(identity.computerName)
          << QStringLiteral("Tipo de computador: ") + quoted(identity.stationType)
          << QStringLiteral("Servidor: ") + quoted(identity.serverName);
}

void StationCheck::reportAlias() {
  const QString name = QString::fromLatin1(CentralConnection::kAliasName);
  const QVector<Alias>& held = aliases_.heldAliases();
  if (!held.isEmpty()) {
    report_ << QStringLiteral("Alias a gravar em %1:").arg(QDir::toNativeSeparators(aliases_.file().path()))
            << aliasLines(held.last());
    return;
  }
  report_ << QStringLiteral("Alias a gravar: nenhum (%1)")
                 .arg(variant_.aliasOperations
                          ? QStringLiteral("sem nome de servidor")
                          : QStringLiteral("a versão servidor não grava aliases"));
  if (const std::optional<Alias> current = aliases_.find(name))
    report_ << QStringLiteral("Alias em uso em %1:").arg(QDir::toNativeSeparators(aliases_.file().path()))
            << aliasLines(*current);
}

void StationCheck::reportDatabase() {
  report_ << QStringLiteral("Base de dados central: ligação aberta (%1)")
                 .arg(session_.settings().engine);
  if (startup_.versionRowMissing())
    report_ << QStringLiteral("Versão do esquema: sem registo de versão (o arranque cria-o com %1)")
                   .arg(session_.storedVersion());
  else
    report_ << QStringLiteral("Versão do esquema: ") + quoted(session_.storedVersion());
  report_
      << (startup_.upgradeDue()
              ? QStringLiteral("Actualização do esquema para %1: seria feita").arg(schemaVersion())
              : QStringLiteral("Actualização do esquema: não é precisa"));
}

}  // namespace qs
