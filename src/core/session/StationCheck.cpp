/*
 * Drives the main form's start-up sequence with this object standing in for its window and its
 * prompter, and turns what comes back into report lines and one failure text. run() works in two
 * guarded parts: identifying the station fills startup_.found(), and the central database check
 * then provides the connection and version that the later reports read from there. Start-up's
 * messages explain a stop, while problem() gathers findings that let the check go on. The lists
 * are only ever appended to, so one object serves one run.
 */
#include "session/StationCheck.h"

#include <QDir>

#include <QFileInfo>

#include "alias/AliasConfig.h"
#include "db/Query.h"
#include "platform/ErrorGuard.h"
#include "platform/FileAccess.h"
#include "schema/CentralQueries.h"
#include "schema/CentralTables.h"
#include "schema/SchemaVersion.h"
#include "schema/UpgradeStep.h"
#include "session/CentralRightsCheck.h"
#include "session/StationAccess.h"
#include "station/CentralConnection.h"
#include "station/LogSettings.h"

namespace qs {
namespace {

// Values are shown between quotes: their blanks belong to them.
QString quoted(const QString& value) { return QLatin1Char('"') + value + QLatin1Char('"'); }

// Indented by two blanks, to stand under the heading line that reportAlias() puts before them.
QStringList aliasLines(const Alias& alias) {
  return AliasConfig::linesOf(alias, QStringLiteral("  "));
}

}  // namespace

// startup_ is handed aliases_ and schema_, so the class must declare it after them: members are
// built in declaration order, whatever the order here. variant_ and root_ are references, so the
// caller's objects must outlive the check.
StationCheck::StationCheck(const Variant& variant, const StationRoot& root)
    : variant_(variant),
      root_(root),
      aliases_(AliasFile(root.aliasFile()), variant.aliasOperations),
      startup_(variant_, root_, *this, *this, aliases_, schema_) {
  // Has to happen before run(): what start-up would save is then kept in heldAliases(), where
  // reportAlias() finds it, instead of going to the alias file.
  aliases_.holdWrites();
}

StationCheck::~StationCheck() = default;

// Nobody is there to reply, so the answer is no; the text is kept because it may be what explains
// a stop.
bool StationCheck::question(const QString& text) {
  messages_ << text;
  return false;
}

bool StationCheck::run() {
  // Comes before the first guarded part because it needs only the settings file, so the log's
  // place is reported even when start-up stops at once.
  reportLog();
  bool identified = false;
  bool clean = runGuarded(*this, [this, &identified] { identified = startup_.identifyStation(); });
  // What was read before a stop is shown too: it tells where the stop was.
  reportIdentity();
  if (clean && identified) {
    reportEngine();
    reportAccess();
    // checkCentralDatabase() must precede the three reports after it, which use its connection and
    // version. The alias is reported ahead of it, so that a refused connection still leaves the
    // alias behind it in the report.
    clean = runGuarded(*this, [this] {
      reportAlias();
      startup_.checkCentralDatabase();
      reportDatabase();
      reportShares();
      reportRights();
    });
  }
  // A stop outranks problems: its messages, joined by blanks, become the failure. When both parts
  // got through, the messages are ignored and only problems_ decides.
  if (!clean || !identified) {
    failure_ = messages_.join(QLatin1Char(' '));
  } else if (!problems_.isEmpty()) {
    failure_ = problems_.first();
    // The first problem stands for all. With three, the text ends "(e mais 2 problemas, acima)";
    // with two, one is left over and the singular is used.
    if (problems_.size() > 1)
      failure_ += QStringLiteral(" (e mais %1 %2, acima)")
                      .arg(problems_.size() - 1)
                      .arg(problems_.size() == 2 ? QStringLiteral("problema")
                                                 : QStringLiteral("problemas"));
  }
  return failure_.isEmpty();
}

// Goes to both lists: report_ shows it in sequence with the other lines, and problems_ makes run()
// return false.
void StationCheck::problem(const QString& text) {
  problems_ << text;
  report_ << QStringLiteral("Problema: ") + text;
}

void StationCheck::reportEngine() {
  const MenuSettings& settings = startup_.found().settings;
  if (settings.engineNamed)
    report_ << QStringLiteral("Motor da base de dados central: ") + settings.engine;
  else
    report_ << QStringLiteral(
                   "Motor da base de dados central: %1, por omissão: %2 não diz [Database] "
                   "Engine (postgresql, sqlserver ou sqlite)")
                   .arg(settings.engine, QDir::toNativeSeparators(root_.settingsFile()));
}

void StationCheck::reportAccess() {
  const StationAccess::Result access =
      StationAccess(root_, variant_)
          .check(startup_.found().identity, LogSettings::load(root_.settingsFile()));
  if (!access.writable.isEmpty())
    report_ << QStringLiteral("Pode gravar: ") + access.writable.join(QStringLiteral(", "));
  // Passed through problem() rather than added to the report directly, so that a file the user
  // cannot write makes the check fail.
  for (const QString& text : access.problems) problem(text);
}

void StationCheck::reportShares() {
  // Only a workstation updates its modules' programs.
  if (startup_.found().identity.stationType != QLatin1String("P")) return;
  // Read over the connection that checkCentralDatabase() opened, so this may only run after it.
  Query published(*startup_.found().connection, QString::fromLatin1(central::kVersaoGeralSelect),
                  &central::versao());
  published.open();
  QStringList readable;
  QStringList seen;
  for (int row = 0; row < published.rowCount(); ++row) {
    const QString share = published.value(row, QStringLiteral("SERVIDOR")).toString();
    const QString code = published.value(row, QStringLiteral("DESC_PROG")).toString();
    // Programs can share one SERVIDOR text, which is examined once, under the code of its first
    // row. It is marked as seen before the tests, so a bad share is also reported once. The raw
    // texts are compared: "X/" and "X\" count as two.
    if (seen.contains(share)) continue;
    seen << share;
    // The program's file name follows the share's text directly.
    if (!share.endsWith(QLatin1Char('/')) && !share.endsWith(QLatin1Char('\\'))) {
      // With the share "//srv/act" the menu would look for "//srv/actNome.Exe". The folder is not
      // tested in that case, as the continue below goes to the next row.
      problem(QStringLiteral("VERSAO.SERVIDOR de %1, \"%2\", não acaba numa barra: o menu "
                             "procuraria os programas em \"%2Nome.Exe\". Acrescente-lhe a barra "
                             "no fim.")
                  .arg(code, share));
      continue;
    }
    // Resolved against the station's root, so that the folder tested does not depend on where the
    // check was started.
    const QString folder = root_.resolve(share);
    if (!QFileInfo(folder).isDir())
      problem(QStringLiteral("A partilha das actualizações %1 (VERSAO.SERVIDOR de %2) não existe "
                             "ou não é uma pasta deste computador. Ligue-a aqui, ou corrija "
                             "VERSAO.SERVIDOR.")
                  .arg(QDir::toNativeSeparators(folder), code));
    else if (!FileAccess::mayRead(folder))
      problem(QStringLiteral("A partilha das actualizações %1 (VERSAO.SERVIDOR de %2) não pode "
                             "ser lida por este utilizador. Dê-lhe leitura na partilha.")
                  .arg(QDir::toNativeSeparators(folder), code));
    else
      readable << QDir::toNativeSeparators(folder);
  }
  if (!readable.isEmpty())
    report_ << QStringLiteral("Partilha das actualizações: pode ler ") +
                   readable.join(QStringLiteral(", "));
}

// upgradeFrom stays empty when no upgrade is due, and also when the stored version has no readable
// number; the check then runs without a version to upgrade from.
void StationCheck::reportRights() {
  std::optional<int> upgradeFrom;
  if (startup_.upgradeDue()) {
    try {
      upgradeFrom = SchemaVersion::minorNumber(startup_.found().storedVersion);
    } catch (const Error&) {
      // The upgrade form says why it cannot run; no right would change that.
    }
  }
  const CentralRightsCheck::Result rights =
      CentralRightsCheck(*startup_.found().connection, variant_.programName)
          .check(upgradeFrom, startup_.found().versionRowMissing);
  if (!rights.held.isEmpty())
    report_ << QStringLiteral("Direitos na base de dados central: ") +
                   rights.held.join(QStringLiteral("; "));
  for (const QString& text : rights.problems) problem(text);
}

void StationCheck::reportLog() {
  // Named only: the check makes neither the folder nor the file.
  const LogSettings log = LogSettings::load(root_.settingsFile());
  report_ << QStringLiteral("Registo: ") +
                 (log.level == LogSettings::Level::Off
                      ? QStringLiteral("desligado (Log/Level=off)")
                      : QDir::toNativeSeparators(logFilePath(root_, log, variant_.programName)));
}

// Also called after a stop, so a value may still be empty; the quotes then show it as "" instead
// of leaving the line bare.
void StationCheck::reportIdentity() {
  const StationIdentity& identity = startup_.found().identity;
  report_ << QStringLiteral("Computador: ") + quoted(identity.computerName)
          << QStringLiteral("Tipo de computador: ") + quoted(identity.stationType)
          << QStringLiteral("Servidor: ") + quoted(identity.serverName);
}

void StationCheck::reportAlias() {
  const QString name = QString::fromLatin1(CentralConnection::kAliasName);
  const QVector<Alias>& held = aliases_.heldAliases();
  // Aliases are held only if start-up meant to save them. The last one is shown, and the return
  // leaves out the alias now in the file, which would be replaced.
  if (!held.isEmpty()) {
    report_ << QStringLiteral("Alias a gravar em %1:")
                   .arg(QDir::toNativeSeparators(aliases_.file().path()))
            << aliasLines(held.last());
    return;
  }
  report_ << QStringLiteral("Alias a gravar: nenhum (%1)")
                 .arg(variant_.aliasOperations
                          ? QStringLiteral("sem nome de servidor")
                          : QStringLiteral("a versão servidor não grava aliases"));
  // Without an alias of that name in the file, no line is added here; the missing alias is left to
  // the database check that follows.
  if (const std::optional<Alias> current = aliases_.find(name))
    report_ << QStringLiteral("Alias em uso em %1:")
                   .arg(QDir::toNativeSeparators(aliases_.file().path()))
            << aliasLines(*current);
}

// States facts only: neither an upgrade that is due nor a missing index goes through problem(), so
// neither makes run() return false.
void StationCheck::reportDatabase() {
  report_ << QStringLiteral("Base de dados central: ligação aberta (%1)")
                 .arg(startup_.found().settings.engine);
  // Without a version row, storedVersion is the version start-up would create the row with, not
  // one read from the database.
  if (startup_.found().versionRowMissing)
    report_ << QStringLiteral("Versão do esquema: sem registo de versão (o arranque cria-o com %1)")
                   .arg(startup_.found().storedVersion);
  else
    report_ << QStringLiteral("Versão do esquema: ") + quoted(startup_.found().storedVersion);
  report_
      << (startup_.upgradeDue()
              ? QStringLiteral("Actualização do esquema para %1: seria feita").arg(schemaVersion())
              : QStringLiteral("Actualização do esquema: não é precisa"));
  report_ << (startup_.empresasKeyIndexMissing()
                  ? QStringLiteral("Índice de EMPRESAS por EMPNRO: em falta, o arranque cria-o "
                                   "(sem ele, cada clique num módulo lê a tabela toda)")
                  : QStringLiteral("Índice de EMPRESAS por EMPNRO: existe"));
}

}  // namespace qs
