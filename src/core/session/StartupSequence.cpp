#include "session/StartupSequence.h"

#include <QFileInfo>

#include <QDir>

#include "alias/AliasConfig.h"
#include "alias/AliasProvisioner.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/SqliteEngine.h"
#include "log/LogCategories.h"
#include "log/SecretGuard.h"
#include "platform/RegularFile.h"
#include "schema/CentralQueries.h"
#include "schema/CentralTables.h"
#include "schema/SchemaModule.h"
#include "schema/SchemaVersion.h"
#include "schema/UpgradeStep.h"
#include "station/CentralConnection.h"
#include "station/StationFiles.h"

namespace qs {
namespace {

constexpr int kTypeLineLength = 41;  // the type character and up to 40 of server name

// Where a station without a type was looked for, as the station check
// reports it: the root, and the type file when the root is there.
QString whereNoStationTypeWasFound(const StationRoot& root) {
  if (!QFileInfo(root.path()).isDir())
    return QStringLiteral("Raiz do posto: %1 (não existe)").arg(root.path());
  const RegularFile::Contents type = RegularFile::read(root.stationTypeFile());
  QString state = QStringLiteral("vazio");
  if (type.status == RegularFile::Status::Missing) state = QStringLiteral("não existe");
  if (type.status == RegularFile::Status::Failed) state = type.error;
  return QStringLiteral("Raiz do posto: %1\nFicheiro do tipo de computador: %2 (%3)")
      .arg(root.path(), root.stationTypeFile(), state);
}

}  // namespace

StartupSequence::StartupSequence(const Variant& variant, const StationRoot& root,
                                 Prompter& prompter, StartupUi& ui, AliasProvisioner& aliases,
                                 SchemaModule& schema)
    : variant_(variant),
      root_(root),
      prompter_(prompter),
      ui_(ui),
      aliases_(aliases),
      schema_(schema) {}

StartupSequence::~StartupSequence() {
  // A connection never handed over closes here: the schema module, which
  // outlives start-up, must not keep it.
  if (found_.connection && schema_.connection() == found_.connection.get())
    schema_.setConnection(nullptr);
}

StartupFindings StartupSequence::takeFindings() {
  StartupFindings findings = std::move(found_);
  found_ = StartupFindings();
  return findings;
}

bool StartupSequence::run() {
  if (!identifyStation()) return false;
  openCentralDatabase();
  return true;
}

bool StartupSequence::identifyStation() {
  settings_ = MenuSettings::load(root_.settingsFile());
  ui_.showServerName(QString());
  ui_.hideModuleButtons();
  // The defaults in place of an unreadable Menu.ini could open another
  // engine's database than the station's.
  if (!settings_.problem.isEmpty()) return refuse(settings_.problem);
  if (!readComputerName() || !readStationType()) return false;

  ui_.showServerName(identity_.serverName);
  if (identity_.stationType != QLatin1String("P") && identity_.stationType != QLatin1String("S")) {
    prompter_.beep();
    QString text =
        QStringLiteral("Ainda não definiu se estamos num posto de Trabalho ou no Servidor");
    // A type line of another letter was read; without one, say where none was.
    if (identity_.stationType.isEmpty())
      text += QLatin1Char('\n') + whereNoStationTypeWasFound(root_);
    return refuse(text, true);
  }
  qCInfo(lcStart).noquote() << QStringLiteral(
                                   "computador \"%1\", tipo \"%2\", servidor \"%3\", motor %4")
                                   .arg(identity_.computerName, identity_.stationType,
                                        identity_.serverName, settings_.engine);
  ui_.setCaption(identity_.stationType == QLatin1String("P") ? QStringLiteral("Posto de Trabalho")
                                                             : QStringLiteral("Servidor"));
  return true;
}

bool StartupSequence::readComputerName() {
  for (const QString& line : StationFiles::readLines(root_.computerNameFile())) {
    identity_.computerName = StationFiles::firstCharacters(line, variant_.computerNameLimit);
    if (identity_.computerName.isEmpty())
      return refuse(QStringLiteral("Parâmetros de Pc_Name não definidos ..."));
    // A NUL would cut the name short where it is stored or compared.
    if (const std::optional<QString> shown = StationFiles::controlsShown(identity_.computerName))
      return refuse(QStringLiteral("O nome do computador \"%1\" em %2 não pode ser usado: tem "
                                   "caracteres de controlo.")
                        .arg(*shown, QFileInfo(root_.computerNameFile()).fileName()));
  }
  // The computer's rows in PARAMUTIL and VERSAOLOCAL are keyed by a name of
  // COMP_NAME's width; a longer name would be cut there, so this computer
  // would miss its own rows and could take over another computer's.
  const int stored = central::paramutil().column(QStringLiteral("COMP_NAME"))->width;
  if (StationFiles::firstCharacters(identity_.computerName, stored) != identity_.computerName)
    return refuse(QStringLiteral("O nome do computador tem mais de %1 caracteres: %2")
                      .arg(stored)
                      .arg(identity_.computerName));
  return true;
}

bool StartupSequence::readStationType() {
  identity_.stationType.clear();
  identity_.serverName.clear();
  for (const QString& line : StationFiles::readLines(root_.stationTypeFile())) {
    const QString typeLine = StationFiles::firstCharacters(line, kTypeLineLength);
    identity_.stationType = StationFiles::firstCharacters(typeLine, 1);
    identity_.serverName = typeLine.mid(identity_.stationType.size());
    // Before the name reaches the alias file or a database.
    const QString refusal = serverNameProblem(identity_.serverName);
    if (!refusal.isEmpty()) return refuse(refusal);
    aliases_.createAliasNameQvxGeral(identity_.serverName);
    if (typeLineObserver_) typeLineObserver_(identity_);
    if (typeLine.isEmpty())
      return refuse(QStringLiteral("Parâmetros de Tipo de Computador = [S..P], não definidos ..."));
  }
  return true;
}

bool StartupSequence::refuse(const QString& text, bool terminate) {
  qCWarning(lcStart).noquote() << "arranque recusado:" << text;
  prompter_.message(text);
  if (terminate)
    ui_.terminateApplication();
  else
    ui_.closeMainForm();
  return false;
}

QString StartupSequence::serverNameProblem(const QString& serverName) const {
  if (const std::optional<QString> shown = StationFiles::controlsShown(serverName))
    return QStringLiteral(
               "O nome do servidor \"%1\" em %2 não pode ser usado: tem caracteres de controlo.")
        .arg(*shown, QFileInfo(root_.stationTypeFile()).fileName());
  if (settings_.engine == QLatin1String("sqlite") && !serverName.isEmpty())
    return SqliteEngine::serverFolderProblem(root_.resolve(settings_.dataFolder), serverName);
  return {};
}

void StartupSequence::connectCentral(bool readOnly) {
  // The credentials are asked once for each, the user name first. They are
  // 8-bit text like the station files, decoded the same way.
  const QString userName = StationFiles::decodeLine(credentials_->userName());
  const QString password = StationFiles::decodeLine(credentials_->password());
  // An engine's refusal may quote the login.
  SecretGuard::program().keepOut(userName);
  SecretGuard::program().keepOut(password);
  qCInfo(lcStart).noquote() << "credenciais da base central:" << credentials_->source();
  const std::optional<Alias> central =
      aliases_.find(QString::fromLatin1(CentralConnection::kAliasName));
  if (!central) throw DbError(DbError::Kind::Connection, missingCentralAlias());
  ConnectionParams params =
      CentralConnection::params(central, root_, settings_, userName, password);
  params.readOnly = readOnly;
  params.applicationName = variant_.programName + QLatin1Char(' ') + identity_.computerName;
  try {
    found_.connection = Connection::open(params);
    schema_.setConnection(found_.connection.get());
  } catch (const DbError& e) {
    if (e.kind() != DbError::Kind::Connection) throw;
    // Without credentials the server's refusal ("no password supplied")
    // does not say what to mend; their source knows why they are missing.
    if (userName.isEmpty() && password.isEmpty())
      throw DbError(e.kind(),
                    QStringLiteral("Não há utilizador nem palavra-passe para a base de dados "
                                   "central: %1.\n\n%2")
                        .arg(credentials_->problem(), e.text()));
    // The engine's words are English and technical: what they mean, and
    // where to mend it, comes first.
    if (e.openFailure() == DbError::OpenFailure::Unreachable)
      throw e.explainedWith(
          QStringLiteral("A base de dados central não responde: o servidor \"%1\" (%2) está "
                         "desligado, não se chega a ele pela rede ou não é o que o alias %3 "
                         "indica. Verifique o servidor e a rede e volte a abrir o menu.")
              .arg(params.serverName, params.engine,
                   QString::fromLatin1(CentralConnection::kAliasName)));
    if (e.openFailure() == DbError::OpenFailure::LoginRefused) {
      const QString source = credentials_->source();
      throw e.explainedWith(
          QStringLiteral("O servidor da base de dados central recusou a entrada com %1. "
                         "Corrija-os aí, ou peça ao administrador do servidor que aceite esse "
                         "utilizador com essa palavra-passe.")
              .arg(source.isEmpty() ? QStringLiteral("o utilizador e a palavra-passe dados")
                                    : source));
    }
    throw;
  }
}

QString StartupSequence::missingCentralAlias() const {
  const QString name = QString::fromLatin1(CentralConnection::kAliasName);
  const QString server =
      identity_.serverName.isEmpty() ? QStringLiteral("<servidor>") : identity_.serverName;
  QString text = QStringLiteral(
                     "O alias %1 não está definido em %2. Escreva-o lá assim, com o servidor da "
                     "base de dados central:\n%3\n")
                     .arg(name, QDir::toNativeSeparators(root_.aliasFile()),
                          AliasConfig::linesOf(AliasProvisioner::mssqlAlias(name, name, server),
                                               QStringLiteral("  "))
                              .join(QLatin1Char('\n')));
  if (variant_.aliasOperations)
    text += QStringLiteral(
                "Ou ponha o servidor depois do tipo em %1 (%2SRV01): o menu escreve o "
                "alias a cada arranque. ")
                .arg(QFileInfo(root_.stationTypeFile()).fileName(),
                     identity_.stationType.isEmpty() ? QStringLiteral("P") : identity_.stationType);
  return text + QStringLiteral("%1 --new-station faz um posto novo com tudo isto.")
                    .arg(variant_.programName);
}

void StartupSequence::openCentralDatabase() {
  connectCentral(false);

  alterEmpresas();
  ensureEmpresasKeyIndex();
  schema_.testActualVersao();
  found_.storedVersion = schema_.readStoredVersion();
  const bool due = versionIsGreater(schemaVersion(), found_.storedVersion);
  qCInfo(lcSchema).noquote() << QStringLiteral("versão guardada \"%1\": %2")
                                    .arg(
                                        found_.storedVersion,
                                        due ? QStringLiteral("actualização para ") + schemaVersion()
                                            : QStringLiteral("sem actualização"));
  if (due) ui_.runSchemaUpgrade(found_.storedVersion, identity_.serverName);
}

void StartupSequence::alterEmpresas() {
  // One transaction, so that a lock wait that runs out halfway leaves every
  // column as it was.
  try {
    Connection& connection = *found_.connection;
    Transaction transaction(connection);
    connection.executeBatch(central::alterEmpresas(connection.dialect()));
    transaction.commit();
  } catch (const DbError& e) {
    if (e.kind() != DbError::Kind::Busy) throw;
    throw DbError::explained(
        e.kind(),
        QStringLiteral("A tabela EMPRESAS está a ser usada por outro programa e não pôde ser "
                       "alargada em %1 s; nada foi alterado. Tente de novo quando esse programa "
                       "a largar.")
            .arg(settings_.lockTimeoutSeconds),
        e.engineText());
  }
}

void StartupSequence::ensureEmpresasKeyIndex() {
  Connection& connection = *found_.connection;
  const QString table = QString::fromLatin1(central::kEmpresasKeyTable);
  const QString column = QString::fromLatin1(central::kEmpresasKeyColumn);
  // Read before anything is locked: once there, the index stays.
  if (connection.hasIndexLeadingWith(table, column)) return;
  try {
    // Two stations starting at once: the second finds the first's index.
    Transaction transaction(connection, connection.dialect().turnBegin());
    connection.takeTurn(table + QLatin1Char('|') + column);
    const bool made = !connection.hasIndexLeadingWith(table, column);
    if (made) connection.execute(central::createEmpresasKeyIndex());
    transaction.commit();
    if (made) qCInfo(lcSchema).noquote() << table << "com o índice por" << column;
  } catch (const DbError& e) {
    qCWarning(lcSchema).noquote()
        << QStringLiteral(
               "%1 sem índice por %2, que não pôde ser criado: cada clique num módulo lê a "
               "tabela toda. O dono das tabelas cria-o com: %3. %4")
               .arg(table, column, central::createEmpresasKeyIndex(), e.text());
  }
}

bool StartupSequence::empresasKeyIndexMissing() {
  return !found_.connection->hasIndexLeadingWith(QString::fromLatin1(central::kEmpresasKeyTable),
                                                 QString::fromLatin1(central::kEmpresasKeyColumn));
}

void StartupSequence::checkCentralDatabase() {
  connectCentral(true);

  Query(*found_.connection, central::alterEmpresasProbe()).open();
  const std::optional<QString> stored = schema_.peekStoredVersion();
  found_.versionRowMissing = !stored;
  found_.storedVersion = stored.value_or(SchemaVersion::forMinor(0));
}

bool StartupSequence::upgradeDue() const {
  return versionIsGreater(schemaVersion(), found_.storedVersion);
}

}  // namespace qs
