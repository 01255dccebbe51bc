// A central database made from nothing with the SQL the programs print, as
// an administrator makes one: the tables (psql on PostgreSQL), the logins'
// rights, the example rows; then a station made by --new-station, checked
// with --check, upgraded by the menu with the tables' owner, and a module
// launched with a login that has only the narrower rights of one that
// starts modules.
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "CentralSchema.h"
#include "OnWindows.h"
#include "PgSkip.h"
#include "ProgramRun.h"
#include "RecordingProgramStarter.h"
#include "RecordingPrompter.h"
#include "TestDatabase.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "alias/AliasFile.h"
#include "alias/AliasProvisioner.h"
#include "db/Engine.h"
#include "db/Query.h"
#include "launch/LaunchSequence.h"
#include "login/LoginSequence.h"
#include "modules/ModuleCatalogue.h"
#include "platform/Clock.h"
#include "schema/CentralTables.h"
#include "schema/SchemaModule.h"
#include "schema/SchemaUpgrade.h"
#include "session/MenuSession.h"
#include "session/StartupSequence.h"
#include "station/CentralCredentials.h"

using namespace qs;

namespace {

const QString kMenu = QStringLiteral(QS_MENU_PROGRAM);

// Returns what the menu prints for `arguments`, run with an empty user and password. A failed run
// ends the whole test program through qFatal: the later steps build on the script, and QVERIFY,
// which returns without a value, cannot be used in a function that returns one.
QString printed(const QStringList& arguments) {
  const ProgramRun run = ProgramRun::of(kMenu, arguments, {}, {});
  if (run.exitCode != 0)
    qFatal("%s failed: %s", qPrintable(arguments.join(' ')), qPrintable(run.err));
  return run.out;
}

// Every column of the central tables as the database declares it, in order:
// "EMPRESAS.NOME varchar 40".
QStringList declaredColumns(Connection& connection) {
  QStringList columns;
  QSqlQuery query(connection.database());
  for (const TableDef* table : central::allTables()) {
    if (connection.dialect().name() == QLatin1String("sqlite")) {
      if (!query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table->name)))
        qFatal("no table %s", qPrintable(table->name));
      while (query.next())
        columns << table->name + '.' + query.value(1).toString() + ' ' +
                       query.value(2).toString().toLower();
    } else {
      // PostgreSQL keeps unquoted names in lower case, hence lower(:T) here and toUpper() on the
      // way back. A type without a length has a null there; COALESCE makes it empty text, and the
      // entry then ends in a blank. With a length it reads "EMPRESAS.NOME character varying 40".
      query.prepare(
          "SELECT column_name, data_type, COALESCE(character_maximum_length::text, '') "
          "FROM information_schema.columns WHERE table_schema = current_schema() AND "
          "table_name = lower(:T) ORDER BY ordinal_position");
      query.bindValue(":T", table->name);
      if (!query.exec()) qFatal("cannot read the columns");
      while (query.next())
        columns << table->name + '.' + query.value(0).toString().toUpper() + ' ' +
                       query.value(1).toString() + ' ' + query.value(2).toString();
    }
  }
  return columns;
}

// Credentials held in plain fields, so that one test can act as the tables' owner and as the
// launcher in turn. Both fields are UTF-8 bytes, which the helpers below turn back into text with
// fromUtf8.
struct Login : CentralCredentials {
  QByteArray user, pass;
  QByteArray userName() const override { return user; }
  QByteArray password() const override { return pass; }
  QString problem() const override { return {}; }
};

// The upgrade form's work, without the form.
class UpgradingUi : public StartupUi {
 public:
  explicit UpgradingUi(SchemaModule& schema) : schema_(schema) {}
  void hideModuleButtons() override {}
  void showServerName(const QString&) override {}
  void setCaption(const QString&) override {}
  void closeMainForm() override {}
  void terminateApplication() override {}
  // Does the upgrade at once, while StartupSequence::run() is still waiting for it, so that when
  // run() returns the tables are already changed and result holds the outcome.
  void runSchemaUpgrade(const QString& storedVersion, const QString& serverName) override {
    SystemClock clock;
    result = SchemaUpgrade(schema_, clock).run(storedVersion, serverName);
  }
  // Stays empty until start-up asks for an upgrade, so it also tells a start that needed none from
  // one that ran it.
  std::optional<SchemaUpgrade::Result> result;

 private:
  SchemaModule& schema_;
};

// The menu's start-up on the station with `login`, up to the login fields.
struct MenuStart {
  MenuStart(const StationRoot& root, const Login& login)
      : aliases(AliasFile(root.aliasFile()), true),
        ui(schema),
        startup(variant, root, prompter, ui, aliases, schema) {
    startup.setCredentials(login);
  }
  // Members are built in the order they are declared here, whatever the initialiser list says. ui
  // keeps a reference to schema and startup is built from all the others, so schema has to stay
  // before ui, and startup last.
  Variant variant = Variant::workstation();
  RecordingPrompter prompter;
  AliasProvisioner aliases;
  TDTVERSAOPS schema;
  UpgradingUi ui;
  StartupSequence startup;
};

// Looks on the PATH first, then in the per-version folders where Debian's packages put the
// server's tools, which are not on the PATH. Returns an empty string when neither has it; the
// caller has to test for that before runPsql.
QString psql() {
  const QString onPath = QStandardPaths::findExecutable(QStringLiteral("psql"));
  if (!onPath.isEmpty()) return onPath;
  for (const QString& version :
       QDir("/usr/lib/postgresql").entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    if (QFileInfo::exists("/usr/lib/postgresql/" + version + "/bin/psql"))
      return "/usr/lib/postgresql/" + version + "/bin/psql";
  return {};
}

// The test server's own tool on `file`, as `user`, stopping at the first error.
QString runPsql(const QString& database, const QString& user, const QString& password,
                const QString& file, const QStringList& variables = {}) {
  // -X leaves out the user's own psqlrc, which could change how the script runs. Without
  // ON_ERROR_STOP psql goes on after a failed statement and still exits with 0, so a broken script
  // would pass as a good one.
  QStringList arguments{"-X", "-q",
                        "-v", "ON_ERROR_STOP=1",
                        "-h", qEnvironmentVariable("QS_TEST_PG_HOST"),
                        "-p", qEnvironmentVariable("QS_TEST_PG_PORT"),
                        "-U", user,
                        "-d", database};
  // Each entry is NAME=VALUE, as in "launcher=qs_menu_4711", and sets a psql variable that the
  // script can use.
  for (const QString& variable : variables) arguments << "-v" << variable;
  arguments << "-f" << file;
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Handed over in the environment, so that psql neither asks for the password nor shows it among
  // its arguments.
  env.insert("PGPASSWORD", password);
  process.setProcessEnvironment(env);
  process.start(psql(), arguments);
  process.waitForFinished(60000);
  // Success is an empty string. Callers compare the result with QString(), so on a failure the
  // test's own message carries psql's error text.
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
    return QString::fromUtf8(process.readAllStandardError()) + process.errorString();
  return {};
}

}  // namespace

class CentralFromNothingTest : public QObject {
  Q_OBJECT

 private slots:
  // The printed tables are the ones the menu's queries and its own test
  // fixtures work on at "01.000", the MTBD... columns as start-up widens
  // them, with the version row.
  void theTablesAreTheFirstSchema_data() {
    QTest::addColumn<QString>("engine");
    QTest::addRow("sqlite") << "sqlite";
    QTest::addRow("postgresql") << "postgresql";
  }

  void theTablesAreTheFirstSchema() {
    QFETCH(QString, engine);
    QS_REQUIRE_ENGINE(engine);
    TestDatabase fromScript(engine);
    // The script goes through the same kind of connection as the fixture's tables, so a statement
    // the engine does not accept shows here, before the columns are compared.
    fromScript.connection().executeBatch(printed({"--central-tables", engine}));
    TestDatabase fixture(engine);
    // 0 asks the fixture for the first schema, "01.000", and true for the version table as well.
    CentralSchema::create(fixture.connection(), 0, true);

    QStringList expected = declaredColumns(fixture.connection());
    // The fixture declares these columns 20 wide and the script 40, so the expectation is
    // rewritten before comparing: "varchar(20)" becomes "varchar(40)" on SQLite, and "character
    // varying 20" becomes "character varying 40" on PostgreSQL. The pattern is tied to the end of
    // the entry and to the number 20, so a column of another width stays as it is and still has to
    // match.
    for (QString& column : expected)
      if (column.startsWith(QLatin1String("EMPRESAS.MTBD")))
        column.replace(
            QRegularExpression(QStringLiteral("(varchar|character varying) ?\\(?20\\)?$")),
            engine == QLatin1String("sqlite") ? "varchar(40)" : "character varying 40");
    QCOMPARE(declaredColumns(fromScript.connection()), expected);
    SchemaModule schema;
    schema.setConnection(&fromScript.connection());
    // Comparing with a filled optional also fails when the script made the table but left out its
    // row.
    QCOMPARE(schema.peekStoredVersion(), std::optional<QString>(QStringLiteral("01.000")));
  }

  // SQL Server cannot run here: its scripts are checked as they read.
  void theSqlServerScriptsReadAsWritten() {
    const QString tables = printed({"--central-tables", "sqlserver"});
    // Fragments that span several lines fix the order of the columns as well as their types: NOME
    // has to come straight after EMPNRO. The last one covers the whole version table with its
    // collations, the inserted row and the closing GO.
    for (const char* line :
         {"CREATE TABLE EMPRESAS (\n  EMPNRO int NULL,\n  NOME varchar(40) NULL,\n",
          "  VALORIRC money NULL,\n", "  PRCPUBLICO float NULL,\n", "  EMPSEXMASC smallint NULL,\n",
          "  ULTPAGAMTO datetime NULL,\n", "  MTBDCONTAB varchar(40) NULL,\n",
          "CREATE TABLE ACTUAL_VERSAO (\n  EMPRESA int NULL,\n  PROGRAMA varchar(10) COLLATE "
          "SQL_Latin1_General_CP1_CI_AS NULL,\n  VERSAO varchar(6) COLLATE "
          "SQL_Latin1_General_CP1_CI_AS NULL,\n  DATULTACT datetime NULL\n);\n"
          "INSERT INTO ACTUAL_VERSAO (EMPRESA, PROGRAMA, VERSAO, DATULTACT) VALUES (9999, "
          "'MENUGER', '01.000', NULL);\nGO\n"})
      QVERIFY2(tables.contains(QString::fromUtf8(line)), line);
    QVERIFY(tables.endsWith("GO\n"));

    const QString rights = printed({"--central-rights", "sqlserver"});
    // Leaves out the text ahead of the first :setvar, so the heading may change freely while the
    // statements are compared in full. If there were no :setvar, indexOf would give -1, mid would
    // return everything and the comparison would fail.
    const QString statements = rights.mid(rights.indexOf(":setvar"));
    // Compared whole, so a right added to either login fails as surely as one taken away. The
    // owner may alter all seven tables. The launcher may alter none, and in EMPRESAS it may update
    // just the five columns that hold database names.
    QCOMPARE(statements,
             QStringLiteral(
                 ":setvar owner qvx_adm\n"
                 ":setvar launcher qvx_menu\n"
                 "\n"
                 "-- O dono: acrescenta colunas e valores quando o esquema se actualiza.\n"
                 "GRANT SELECT, INSERT, UPDATE, DELETE, ALTER ON dbo.EMPRESAS TO [$(owner)];\n"
                 "GRANT SELECT, INSERT, UPDATE, DELETE, ALTER ON dbo.UTILEMPR TO [$(owner)];\n"
                 "GRANT SELECT, INSERT, UPDATE, DELETE, ALTER ON dbo.UTILPASSWORD TO [$(owner)];\n"
                 "GRANT SELECT, INSERT, UPDATE, DELETE, ALTER ON dbo.PARAMUTIL TO [$(owner)];\n"
                 "GRANT SELECT, INSERT, UPDATE, DELETE, ALTER ON dbo.VERSAO TO [$(owner)];\n"
                 "GRANT SELECT, INSERT, UPDATE, DELETE, ALTER ON dbo.VERSAOLOCAL TO [$(owner)];\n"
                 "GRANT SELECT, INSERT, UPDATE, DELETE, ALTER ON dbo.ACTUAL_VERSAO TO "
                 "[$(owner)];\n"
                 "-- Quem só arranca módulos: lê as tabelas e grava as linhas de passagem,\n"
                 "-- as versões instaladas e os nomes das bases das empresas.\n"
                 "GRANT SELECT ON dbo.EMPRESAS TO [$(launcher)];\n"
                 "GRANT SELECT ON dbo.UTILEMPR TO [$(launcher)];\n"
                 "GRANT SELECT ON dbo.UTILPASSWORD TO [$(launcher)];\n"
                 "GRANT SELECT, INSERT, DELETE ON dbo.PARAMUTIL TO [$(launcher)];\n"
                 "GRANT SELECT ON dbo.VERSAO TO [$(launcher)];\n"
                 "GRANT SELECT, INSERT, UPDATE ON dbo.VERSAOLOCAL TO [$(launcher)];\n"
                 "GRANT SELECT ON dbo.ACTUAL_VERSAO TO [$(launcher)];\n"
                 "GRANT UPDATE (BDDESIGNCONTAB, BDDESIGNFACTURA, BDDESIGNSALARIOS, "
                 "BDDESIGNESPECIF01, BDDESIGNESPECIF02) ON dbo.EMPRESAS TO [$(launcher)];\n"
                 "GO\n"));

    // The station check asks SQL Server itself.
    const std::unique_ptr<Engine> engine = makeEngine(QStringLiteral("sqlserver"));
    // No server here can run these, so their text is fixed instead, with the names of the
    // placeholders that have to be bound.
    QCOMPARE(engine->tablePrivilegeQuery(),
             QStringLiteral("SELECT HAS_PERMS_BY_NAME(:TableName, 'OBJECT', :Privilege) AS HELD"));
    QCOMPARE(engine->columnPrivilegeQuery(),
             QStringLiteral("SELECT HAS_PERMS_BY_NAME(:TableName, 'OBJECT', :Privilege, "
                            ":ColumnName, 'COLUMN') AS HELD"));
    QCOMPARE(engine->alterPrivilegeQuery(),
             QStringLiteral("SELECT HAS_PERMS_BY_NAME(:TableName, 'OBJECT', 'ALTER') AS HELD"));
  }

  void anOfficeFromNothing_data() {
    QTest::addColumn<QString>("engine");
    QTest::addRow("sqlite") << "sqlite";
    QTest::addRow("postgresql") << "postgresql";
  }

  void anOfficeFromNothing() {
    QFETCH(QString, engine);
    QS_REQUIRE_ENGINE(engine);
    const bool postgres = engine == QLatin1String("postgresql");
    QTemporaryDir dir;
    // This folder does not exist yet: --new-station has to make it. The SQL files lie beside it in
    // the temporary folder, outside the station.
    const StationRoot root(dir.filePath(QStringLiteral("posto")));
    const QString tables = dir.filePath("tables.sql");
    const QString rights = dir.filePath("rights.sql");
    writeFile(tables, printed({"--central-tables", engine}).toUtf8());
    // Written for both engines but run for PostgreSQL alone, as SQLite has no logins to give
    // rights to.
    writeFile(rights, printed({"--central-rights", engine}).toUtf8());
    const QString rows = QStringLiteral(QS_EXAMPLE_ROWS);

    // The database and its two logins, as an administrator makes them.
    const QString suffix = QString::number(QRandomGenerator::global()->generate() % 1000000);
    Login owner, launcher;
    // PostgreSQL's roles belong to the whole server and not to one database, so a random number
    // keeps these apart from those of another run: 4711 gives qs_adm_4711 and qs_menu_4711.
    owner.user = ("qs_adm_" + suffix).toUtf8();
    owner.pass = "Dono-" + suffix.toUtf8();
    launcher.user = ("qs_menu_" + suffix).toUtf8();
    launcher.pass = "Menu-" + suffix.toUtf8();
    // On SQLite the server's name is a folder below the station's data folder; on PostgreSQL it
    // becomes host:port.
    QString server = QStringLiteral("SRV01");
    std::unique_ptr<Connection> admin;
    if (postgres) {
      QVERIFY2(!psql().isEmpty(), "no psql");
      server =
          qEnvironmentVariable("QS_TEST_PG_HOST") + ':' + qEnvironmentVariable("QS_TEST_PG_PORT");
      admin = Connection::open(TestDatabase::postgresParams(QStringLiteral("postgres")));
      // The database's name is fixed, unlike the roles', so one left by a broken run has to go
      // first; FORCE closes connections still open to it. For the same reason two runs cannot use
      // one server at the same time. The quotes keep the name in capitals.
      admin->execute(R"(DROP DATABASE IF EXISTS "QVXGERAL" WITH (FORCE))");
      // CREATE ROLE takes no bound values, so the name and password go into the text. Both are
      // made above from letters, digits, '_' and '-', which need no escaping.
      admin->execute(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'")
                         .arg(QString::fromUtf8(owner.user), QString::fromUtf8(owner.pass)));
      admin->execute(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'")
                         .arg(QString::fromUtf8(launcher.user), QString::fromUtf8(launcher.pass)));
      admin->execute(QStringLiteral(R"(CREATE DATABASE "QVXGERAL" OWNER %1)")
                         .arg(QString::fromUtf8(owner.user)));
    }
    // A failed QCOMPARE returns from the middle of the test, so the cleaning hangs on leaving the
    // scope. The database goes before the roles, because PostgreSQL refuses to drop a role that
    // still owns something or holds rights. On SQLite admin is null and the temporary folder takes
    // everything with it.
    const auto cleanUp = qScopeGuard([&] {
      if (!admin) return;
      admin->execute(R"(DROP DATABASE IF EXISTS "QVXGERAL" WITH (FORCE))");
      admin->execute("DROP ROLE IF EXISTS " + QString::fromUtf8(owner.user));
      admin->execute("DROP ROLE IF EXISTS " + QString::fromUtf8(launcher.user));
    });
    // Runs a script with the owner's rights on either engine. `variables` reaches psql alone; the
    // SQLite branch runs the file as one batch and returns an empty string, so callers can compare
    // the result in the same way.
    const auto asOwner = [&](const QString& file, const QStringList& variables = {}) {
      if (postgres)
        return runPsql("QVXGERAL", QString::fromUtf8(owner.user), QString::fromUtf8(owner.pass),
                       file, variables);
      ConnectionParams params;
      params.engine = QStringLiteral("sqlite");
      params.serverName = server;
      params.databaseName = QStringLiteral("QVXGERAL");
      params.sqliteDataFolder = root.resolve("Dados");
      const auto connection = Connection::open(params);
      connection->executeBatch(QString::fromUtf8(readFile(file)));
      return QString();
    };

    // The station, made by the command; then the central database.
    const ProgramRun made =
        ProgramRun::of(kMenu,
                       {"--root", root.path(), "--new-station", "--computer", "PC-OFICINA",
                        "--type", "P", "--server", server, "--engine", engine},
                       {}, {});
    QVERIFY2(made.exitCode == 0, qPrintable(made.out + made.err));
    // SQLite takes an empty file as a database without tables. It is made by hand because the menu
    // refuses a station whose database file does not exist.
    if (!postgres) writeFile(root.resolve("Dados/SRV01/QVXGERAL.sqlite"), "");
    QCOMPARE(asOwner(tables), QString());
    const auto check = [&](const Login& login) {
      return ProgramRun::of(kMenu, {"--check", "--root", root.path()},
                            QString::fromUtf8(login.user), QString::fromUtf8(login.pass));
    };
    if (postgres) {
      // A login that may only read: --check names what a launch would miss.
      writeFile(
          dir.filePath("read.sql"),
          ("GRANT SELECT ON EMPRESAS, UTILEMPR, UTILPASSWORD, PARAMUTIL, VERSAO, VERSAOLOCAL, "
           "ACTUAL_VERSAO TO " +
           launcher.user + ";\n"));
      QCOMPARE(asOwner(dir.filePath("read.sql")), QString());
      const ProgramRun reader = check(launcher);
      // The missing rights are the launcher's grants less the SELECTs just given: writing to
      // PARAMUTIL and VERSAOLOCAL, and updating the five name columns.
      QCOMPARE(reader.exitCode, 1);
      QVERIFY2(
          reader.out.contains(
              "Problema: O utilizador da base de dados central não tem direitos que um "
              "arranque de módulo usa: INSERT em PARAMUTIL, DELETE em PARAMUTIL, INSERT em "
              "VERSAOLOCAL, UPDATE em VERSAOLOCAL, UPDATE de BDDESIGNCONTAB, BDDESIGNFACTURA, "
              "BDDESIGNSALARIOS, BDDESIGNESPECIF01, BDDESIGNESPECIF02 em EMPRESAS. Dê-lhos com "
              "o SQL de QuilletSoftMenu --central-rights postgresql (os de «launcher»).\n"),
          qPrintable(reader.out));

      // The real script, with the two random logins put in place of the names it would otherwise
      // use.
      QCOMPARE(asOwner(rights, {"owner=" + QString::fromUtf8(owner.user),
                                "launcher=" + QString::fromUtf8(launcher.user)}),
               QString());
      // The narrower login cannot upgrade: --check says what it lacks.
      const ProgramRun narrow = check(launcher);
      // The launcher's rights are complete now, but the tables are still at 01.000, so what stops
      // the start is the upgrade. The output still says that it would be done; the error output
      // says why this login cannot do it.
      QCOMPARE(narrow.exitCode, 1);
      QVERIFY2(narrow.out.contains("Actualização do esquema para 01.009: seria feita\n"),
               qPrintable(narrow.out));
      QVERIFY2(narrow.err.startsWith(
                   "O posto não pode arrancar: O arranque muda o esquema da base de dados "
                   "central (actualiza-o para 01.009), e o seu utilizador não tem os direitos "
                   "para isso: ALTER em UTILEMPR, UPDATE em UTILEMPR, ALTER em EMPRESAS, UPDATE "
                   "em EMPRESAS, UPDATE em ACTUAL_VERSAO. Arranque o menu uma vez com o dono das "
                   "tabelas"),
               qPrintable(narrow.err));
    }
    // A check only reports, so the upgrade is still waiting for the start below.
    const ProgramRun byOwner = check(owner);
    QVERIFY2(byOwner.exitCode == 0, qPrintable(byOwner.out + byOwner.err));

    // The first start, with the owner, upgrades it.
    {
      // In a block of its own, so that the owner's start is over before the rows are written and
      // the launcher's start begins.
      MenuStart start(root, owner);
      QVERIFY(start.startup.run());
      QCOMPARE(start.ui.result, std::optional(SchemaUpgrade::Result::Completed));
      QCOMPARE(start.schema.readStoredVersion(), QStringLiteral("01.009"));
    }

    // A user, a company and a button, as the example writes them; the
    // share the station reads (relative: below the station root).
    QCOMPARE(asOwner(rows), QString());
    // The closing slash matters: the menu puts the program's file name straight after this value.
    writeFile(dir.filePath("versao.sql"),
              "UPDATE VERSAO SET SERVIDOR = 'Publicados/' WHERE DESC_PROG = 'CONTA';\n");
    QCOMPARE(asOwner(dir.filePath("versao.sql")), QString());
    // Plain text will do for a program, as the starter used below records a start instead of
    // making one.
    writeFile(root.resolve("Publicados/Ledger.Exe"), "a contabilidade, versão 1.0.0\n");

    const ProgramRun ready = check(launcher);
    // The login refused above is accepted now that the owner has upgraded the tables.
    QVERIFY2(ready.exitCode == 0, qPrintable(ready.out + ready.err));
    QVERIFY2(ready.out.contains(QDir::toNativeSeparators("Partilha das actualizações: pode ler " +
                                                         root.resolve("Publicados/") + "\n")),
             qPrintable(ready.out));
    if (postgres)
      QVERIFY2(ready.out.contains("Direitos na base de dados central: os de um arranque de "
                                  "módulo\n"),
               qPrintable(ready.out));

    // ANA's click on the accounting button, with only the launcher's rights.
    MenuStart start(root, launcher);
    QVERIFY(start.startup.run());
    // Empty means that start-up did not ask for an upgrade, which this login could not have
    // carried out.
    QCOMPARE(start.ui.result, std::nullopt);
    // Takes over what start-up found, so run() has to have succeeded first.
    MenuSession session(start.schema, start.startup.takeFindings());
    LoginSequence& login = session.openLogin(false, QDate::currentDate());
    login.openCompanyListFor(QStringLiteral("ANA"));
    // The company list is filled for the user first and then put on company 1; companyChange()
    // comes after that, with the list on the chosen row.
    QVERIFY(login.companyList().locate({"EMPRESA"}, {1}));
    login.companyChange(QStringLiteral("ANA"));
    RecordingProgramStarter starter;
    LaunchSequence& launch =
        session.prepareLaunch(root, start.aliases, start.prompter, starter, nullptr);
    // Twice: the second click replaces the first one's handover row.
    for (int click = 1; click <= 2; ++click) {
      const LaunchResult result =
          launch.run(session.launchRequest(*ModuleCatalogue::byButton(QStringLiteral("BotContab")),
                                           {"ANA", "SEGREDO", QDate::currentDate()}));
      // Compared before the result, so that if the launch stopped with a message, the failure
      // shows its text and not just a different result.
      QCOMPARE(start.prompter.events, QStringList());
      QCOMPARE(result, LaunchResult::Started);
    }
    QCOMPARE(starter.starts.size(), 2);
    // The share holds Ledger.Exe and the station gets Ledger.exe. Where file names are
    // case-sensitive these are two names, so the local one has to be used for both the copy and
    // the start.
    QCOMPARE(starter.starts[0].file, QStringLiteral("Ledger.exe"));
    QCOMPARE(readFile(root.resolve("Programas/Ledger.exe")),
             QByteArray("a contabilidade, versão 1.0.0\n"));

    Connection& central = *session.connection();
    // The local variable central does not hide the namespace here: a name in front of :: is looked
    // up among namespaces and types, not variables.
    Query handover(central, "SELECT * FROM PARAMUTIL", &central::paramutil());
    handover.open();
    // Two clicks and one row: the second launch deleted the first one's row, using the launcher's
    // DELETE right on PARAMUTIL.
    QCOMPARE(handover.rowCount(), 1);
    QCOMPARE(
        handover.text("COMP_NAME") + '|' + handover.text("UTIL") + '|' + handover.text("APLICACAO"),
        QStringLiteral("PC-OFICINA|ANA|CONTAB"));
    Query installed(central, "SELECT * FROM VERSAOLOCAL", &central::versaolocal());
    installed.open();
    // One row after two launches as well: the second did not add another for the same program.
    QCOMPARE(installed.rowCount(), 1);
    QCOMPARE(installed.text("DESC_PROG") + '|' + installed.text("VERSAO"),
             QStringLiteral("CONTA|1.0.0"));
    Query company(central, "SELECT BDDESIGNCONTAB FROM EMPRESAS WHERE EMPNRO = 1");
    company.open();
    // The launch wrote this name itself, through the launcher's UPDATE right on this single
    // column, and the alias looked up next goes by the same name.
    QCOMPARE(company.text("BDDESIGNCONTAB"), QStringLiteral("CONT0001"));
    const std::optional<Alias> accounting = AliasFile(root.aliasFile()).find("CONT0001");
    QVERIFY(accounting);
    // On PostgreSQL the station's own server is host:port, so SRV01 shows that the module's alias
    // does not simply repeat the central server's name.
    QCOMPARE(accounting->param("SERVER NAME"), QStringLiteral("SRV01"));
  }
};

QS_TEST_GUILESS_MAIN(CentralFromNothingTest)
#include "tst_CentralFromNothing.moc"
