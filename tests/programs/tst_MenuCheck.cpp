/*
 * Runs the built menu programs as separate processes and compares what they print, how they exit
 * and what they leave behind with what a given command line and station should produce. A method
 * ending in _data fills a table of cases, and the method it is named after builds a temporary
 * station for each case, runs the program through runProgram and examines the captured output. In
 * the cases '@' stands for the station's root, filled in at run time because the folder is not
 * known earlier. The station check must change nothing, so fileTree and databaseContents are taken
 * before and after it and compared. The runs that open a window end by themselves at the login,
 * asked to by an environment variable.
 */
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSysInfo>
#include <QTest>

#ifndef Q_OS_WIN
#include <pwd.h>
#include <unistd.h>
#endif

#include "CentralSchema.h"
#include "OnWindows.h"
#include "PgSkip.h"
#include "ProgramRun.h"
#include "TestDatabase.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "alias/AliasFile.h"
#include "platform/ProgramVersion.h"
#include "station/StationRoot.h"

using namespace qs;

namespace {

using Run = ProgramRun;

// One of the programs, with the credential library's strings set and no
// display at all: what needs a window cannot start.
Run runProgram(const QString& program, const QStringList& arguments,
               const QByteArray& password = qgetenv("QS_TEST_PG_PASSWORD"),
               const QStringList& extraEnvironment = {}) {
  // The password is the test server's unless the caller gives another, as the refused login does.
  // The user falls back to "menu" where no test server is set up.
  return ProgramRun::of(program, arguments, qEnvironmentVariable("QS_TEST_PG_USER", "menu"),
                        QString::fromUtf8(password), extraEnvironment);
}

// A path as the programs print it: with the system's separators.
QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

// Any name but "server" gives the workstation program, so a misspelt build in a row would quietly
// test that one.
QString programFor(const QString& build) {
  return build == QLatin1String("server") ? QStringLiteral(QS_MENU_SRV_PROGRAM)
                                          : QStringLiteral(QS_MENU_PROGRAM);
}

// Every folder and file below the root with a digest of its bytes, apart
// from SQLite's write-ahead log and its index, which SQLite itself makes and
// removes as connections come and go.
QStringList fileTree(const QString& root) {
  QStringList entries;
  // Hidden and system entries are listed too, and folders beside files, so even an empty folder
  // made by the program shows as a difference.
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (path.endsWith(QLatin1String(".sqlite-wal")) || path.endsWith(QLatin1String(".sqlite-shm")))
      continue;
    // A folder's entry is its path relative to the root; a file's has a blank and the 40 hex
    // digits of its SHA-1 after it, so a change of content that keeps the size still shows.
    QString entry = QDir(root).relativeFilePath(path);
    if (it.fileInfo().isFile()) {
      QFile file(path);
      if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(path));
      entry += ' ' + QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
    }
    entries << entry;
  }
  // The iterator promises no order, and the two lists are compared entry by entry.
  entries.sort();
  return entries;
}

// The database as another program sees it: every table's declared columns
// and all its rows.
QStringList databaseContents(Connection& connection, const QString& engine) {
  QStringList lines;
  QSqlQuery query(connection.database());
  // SQLite keeps the CREATE statement of every table and index, so an index made by the check
  // would show here as well. On PostgreSQL the columns are read from the information schema, with
  // the length put straight after the type.
  const QString columns =
      engine == QLatin1String("sqlite")
          ? QStringLiteral("SELECT name || ': ' || sql FROM sqlite_master ORDER BY name")
          : QStringLiteral(
                "SELECT table_name || '.' || column_name || ' ' || data_type || "
                "COALESCE(character_maximum_length::text, '') FROM information_schema.columns "
                "WHERE table_schema = 'public' ORDER BY 1");
  if (!query.exec(columns)) qFatal("cannot read the schema");
  while (query.next()) lines << query.value(0).toString();
  QStringList tables = connection.database().tables();
  tables.sort();
  for (const QString& table : tables) {
    if (!query.exec(QStringLiteral("SELECT * FROM %1").arg(table))) qFatal("cannot read a table");
    while (query.next()) {
      QStringList values;
      for (int i = 0; i < query.record().count(); ++i) values << query.value(i).toString();
      // One line for each row, the table's name first and the values parted by '|', so a failed
      // comparison shows which table changed.
      lines << table + ": " + values.join('|');
    }
  }
  return lines;
}

// Takes the names from the test database itself, so that an alias with these parameters leads to
// it.
QStringList aliasParams(const TestDatabase& db) {
  return {"DATABASE NAME=" + db.params().databaseName, "TDS PACKET SIZE=8192",
          "SERVER NAME=" + db.params().serverName, "USER NAME=QVX_ADM"};
}

}  // namespace

// The station check of both programs: what it prints, how it ends, and that
// it leaves the station's files and the central database as they were.
class MenuCheckTest : public QObject {
  Q_OBJECT

 private slots:
  void check_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("build");    // "workstation" or "server"
    QTest::addColumn<QString>("station");  // what is set up, see check()
    QTest::addColumn<int>("exitCode");
    // Other lines may stand between these, so a row needs to name only the ones that matter to it.
    // The order still counts.
    QTest::addColumn<QStringList>("printed");  // lines of the output, in order
    // Compared with the start of the error output, so a row may stop before the end of a long
    // message. Empty means that nothing at all may be written there.
    QTest::addColumn<QString>("reason");       // in the error output; empty: none

    const QString canStart = QStringLiteral("O posto pode arrancar.");
    const QString upToDate = QStringLiteral("Actualização do esquema: não é precisa");
    const QString upgrade = QStringLiteral("Actualização do esquema para 01.009: seria feita");

    // The row with the fullest output; the others name what differs. No Menu.ini is written for
    // SQLite, hence the line about the default engine, and the fixture makes no index on EMPNRO,
    // hence the line about creating it. The alias to be written names SRV01 although the file on
    // disk still says OLDSRV.
    QTest::addRow("sqlite: good station")
        << "sqlite"
        << "workstation"
        << "good" << 0
        << QStringList{"Registo: @/Registos/QuilletSoftMenu.log",
                       "Computador: \"PC01\"",
                       "Tipo de computador: \"P\"",
                       "Servidor: \"SRV01\"",
                       "Motor da base de dados central: sqlite, por omissão: @/Menu.ini não diz "
                       "[Database] Engine (postgresql, sqlserver ou sqlite)",
                       "Pode gravar: Aliases.cfg, Registos/, Programas/",
                       "Alias a gravar em @/Aliases.cfg:",
                       "  [QVXGERAL]",
                       "  DRIVER=MSSQL",
                       "  DATABASE NAME=QVXGERAL",
                       "  TDS PACKET SIZE=8192",
                       "  SERVER NAME=SRV01",
                       "  USER NAME=QVX_ADM",
                       "Base de dados central: ligação aberta (sqlite)",
                       "Versão do esquema: \"01.009\"",
                       upToDate,
                       "Índice de EMPRESAS por EMPNRO: em falta, o arranque cria-o (sem ele, "
                       "cada clique num módulo lê a tabela toda)",
                       "Direitos na base de dados central: alterar o ficheiro da base",
                       canStart}
        << "";
    // This build writes no alias and works with the one in the file, so for this row the file
    // holds the right server.
    QTest::addRow("sqlite: server build, alias from the file")
        << "sqlite"
        << "server"
        << "good" << 0
        << QStringList{"Registo: @/Registos/QuilletSoftMenu_Srv.log",
                       "Tipo de computador: \"S\"",
                       "Servidor: \"SRV01\"",
                       "Alias a gravar: nenhum (a versão servidor não grava aliases)",
                       "Alias em uso em @/Aliases.cfg:",
                       "  SERVER NAME=SRV01",
                       "Versão do esquema: \"01.009\"",
                       canStart}
        << "";
    // An empty file and an empty line are different cases. With no line at all the name is empty
    // and the station still starts; in the next row the file is "PC01" followed by an empty line,
    // the name also comes out empty, and the start is refused.
    QTest::addRow("sqlite: empty computer file")
        << "sqlite"
        << "workstation"
        << "empty computer file" << 0 << QStringList{"Computador: \"\"", canStart} << "";
    QTest::addRow("sqlite: empty line in the computer file")
        << "sqlite"
        << "workstation"
        << "empty computer line" << 1 << QStringList{"Computador: \"\""}
        << "O posto não pode arrancar: Parâmetros de Pc_Name não definidos ...";
    QTest::addRow("sqlite: missing type file")
        << "sqlite"
        << "workstation"
        << "missing type file" << 1
        << QStringList{"Computador: \"PC01\"", "Tipo de computador: \"\""}
        << "O posto não pode arrancar: Ainda não definiu se estamos num posto de Trabalho ou "
           "no Servidor";
    // The server's name is part of the path to the SQLite file, so a server that nobody made has
    // no database file.
    QTest::addRow("sqlite: no database file for the server")
        << "sqlite"
        << "workstation"
        << "refused" << 1 << QStringList{"Servidor: \"NOSRV\"", "  SERVER NAME=NOSRV"}
        << "O posto não pode arrancar: O ficheiro da base de dados não existe";
    QTest::addRow("sqlite: damaged alias file")
        << "sqlite"
        << "workstation"
        << "damaged alias file" << 1 << QStringList{"Servidor: \"SRV01\""}
        << "O posto não pode arrancar: O ficheiro de aliases @/Aliases.cfg não é válido.";
    // A pending upgrade is not a fault: the exit code is 0. The comparison of the database before
    // and after shows that the check only announced it.
    QTest::addRow("sqlite: schema needs an upgrade")
        << "sqlite"
        << "workstation"
        << "old schema" << 0
        << QStringList{"Base de dados central: ligação aberta (sqlite)",
                       "Versão do esquema: \"01.000\"", upgrade, canStart}
        << "";
    // A relative share is taken from the station's root, so "Partilha/" prints as a folder below
    // it.
    QTest::addRow("sqlite: the update's share can be read")
        << "sqlite"
        << "workstation"
        << "share" << 0 << QStringList{"Partilha das actualizações: pode ler @/Partilha/", canStart}
        << "";
    // VERSAO has the same row as in the case above, but the folder itself is never made.
    QTest::addRow("sqlite: the update's share is not there")
        << "sqlite"
        << "workstation"
        << "missing share" << 1
        << QStringList{"Problema: A partilha das actualizações @/Partilha/ (VERSAO.SERVIDOR de "
                       "CONTA) não existe ou não é uma pasta deste computador. Ligue-a aqui, ou "
                       "corrija VERSAO.SERVIDOR."}
        << "O posto não pode arrancar: A partilha das actualizações @/Partilha/";
    // Two faults at once: both are printed in full, while the error output gives the first and
    // counts the rest, here "(e mais 1 problema, acima)".
    QTest::addRow("sqlite: a share without its closing slash, and a log that is a file")
        << "sqlite"
        << "workstation"
        << "share without its slash" << 1
        << QStringList{"Problema: @/Registos devia ser uma pasta (a pasta do registo) e é um "
                       "ficheiro. Apague-o ou mude-lhe o nome.",
                       "Problema: VERSAO.SERVIDOR de CONTA, \"Partilha\", não acaba numa barra: "
                       "o menu procuraria os programas em \"PartilhaNome.Exe\". Acrescente-lhe "
                       "a barra no fim."}
        << "O posto não pode arrancar: @/Registos devia ser uma pasta (a pasta do registo) e é "
           "um ficheiro. Apague-o ou mude-lhe o nome. (e mais 1 problema, acima)";
    QTest::addRow("sqlite: server build without the central alias")
        << "sqlite"
        << "server"
        << "no central alias" << 1
        << QStringList{"Alias a gravar: nenhum (a versão servidor não grava aliases)"}
        << "O posto não pode arrancar: O alias QVXGERAL não está definido em @/Aliases.cfg. "
           "Escreva-o lá assim, com o servidor da base de dados central:\n  [QVXGERAL]\n  "
           "DRIVER=MSSQL\n  DATABASE NAME=QVXGERAL\n  TDS PACKET SIZE=8192\n  SERVER "
           "NAME=SRV01\n  USER NAME=QVX_ADM\nQuilletSoftMenu_Srv --new-station faz um posto "
           "novo com tudo isto.";
    // Without the table there is no version to read; the check says which one start-up would
    // record, 01.000, and as that is below 01.009 it announces the upgrade too.
    QTest::addRow("sqlite: no version table yet")
        << "sqlite"
        << "workstation"
        << "no version table" << 0
        << QStringList{"Versão do esquema: sem registo de versão (o arranque cria-o com 01.000)",
                       upgrade, canStart}
        << "";

    // The type line names no server here, so no alias is written and the one in the file, which
    // leads to the test database, is used even by the workstation build.
    QTest::addRow("postgresql: good station")
        << "postgresql"
        << "workstation"
        << "good" << 0
        << QStringList{"Servidor: \"\"", "Motor da base de dados central: postgresql",
                       "Alias a gravar: nenhum (sem nome de servidor)",
                       "Alias em uso em @/Aliases.cfg:",
                       "Base de dados central: ligação aberta (postgresql)",
                       "Versão do esquema: \"01.009\"", upToDate,
                       // The fixture's MTBD... columns are narrow: start-up widens them.
                       "Direitos na base de dados central: os de um arranque de módulo; os das "
                       "mudanças que o arranque fará no esquema",
                       canStart}
        << "";
    QTest::addRow("postgresql: login refused")
        << "postgresql"
        << "workstation"
        << "refused" << 1 << QStringList{"Alias a gravar: nenhum (sem nome de servidor)"}
        << "O posto não pode arrancar: O servidor da base de dados central recusou a entrada "
           "com o utilizador e a palavra-passe das variáveis QUILLETSOFT_DB_USER e "
           "QUILLETSOFT_DB_PASSWORD. Corrija-os aí";
    QTest::addRow("postgresql: schema needs an upgrade")
        << "postgresql"
        << "workstation"
        << "old schema" << 0
        << QStringList{"Versão do esquema: \"01.000\"", upgrade,
                       "Direitos na base de dados central: os de um arranque de módulo; os das "
                       "mudanças que o arranque fará no esquema",
                       canStart}
        << "";
  }

  void check() {
    QFETCH(QString, engine);
    QFETCH(QString, build);
    QFETCH(QString, station);
    QFETCH(int, exitCode);
    QFETCH(QStringList, printed);
    QFETCH(QString, reason);
    QS_REQUIRE_ENGINE(engine);

    const bool postgres = engine == QLatin1String("postgresql");
    // The database's folder is the station's root too, so on SQLite the database file is among the
    // files compared before and after.
    TestDatabase db(engine, "SRV01");
    // 0 builds the tables as they were at 01.000 and 9 as they are at 01.009. The last argument
    // says whether the version table is made.
    CentralSchema::create(db.connection(), station == QLatin1String("old schema") ? 0 : 9,
                          station != QLatin1String("no version table"));
    const StationRoot root(db.root());

    const QByteArray type = build == QLatin1String("server") ? "S" : "P";
    QByteArray computerFile = "PC01\r\n";
    // One letter for the type with the server's name straight after it: "PSRV01" is a workstation
    // on SRV01, and "S" alone would be a server with no name given.
    QByteArray typeFile = type + "SRV01\r\n";
    if (station == QLatin1String("empty computer file")) computerFile = "";
    if (station == QLatin1String("empty computer line")) computerFile = "PC01\r\n\r\n";
    if (station == QLatin1String("refused") && !postgres) typeFile = type + "NOSRV\r\n";
    // postgresql: the type line names no server, so the alias written
    // beforehand, with the test database's own name, stays in use.
    if (postgres) typeFile = type + "\r\n";
    writeFile(root.computerNameFile(), computerFile);
    if (station != QLatin1String("missing type file")) writeFile(root.stationTypeFile(), typeFile);
    if (postgres) writeFile(root.settingsFile(), "[Database]\nEngine=postgresql\n");
    // The alias file as an earlier start left it: another alias, and the
    // central one for a server this station no longer names (a workstation
    // must not use it) or, where start-up writes none, the right one.
    AliasFile aliases(root.aliasFile());
    aliases.replaceAlias({"QVXCONTAB", "MSSQL", {"DATABASE NAME=CONTAB", "SERVER NAME=SRV01"}});
    QStringList central = aliasParams(db);
    // Nothing was made for OLDSRV, so a workstation that used the old alias instead of its own
    // would not find the database.
    if (build == QLatin1String("workstation") && !postgres)
      central.replaceInStrings("SERVER NAME=SRV01", "SERVER NAME=OLDSRV");
    if (station != QLatin1String("no central alias"))
      aliases.replaceAlias({"QVXGERAL", "MSSQL", central});
    // Matches all three share cases, "share", "missing share" and "share without its slash"; the
    // lines below tell them apart.
    if (station.contains(QLatin1String("share"))) {
      const QString share =
          station == QLatin1String("share without its slash") ? "Partilha" : "Partilha/";
      db.connection().execute(
          "INSERT INTO VERSAO (DESC_PROG, SERVIDOR, VERSAO) VALUES ('CONTA', :Share, '1.0')",
          {{"Share", share}});
      if (station == QLatin1String("share")) QVERIFY(QDir(root.path()).mkdir("Partilha"));
    }
    // A file where the log's folder belongs, to bring about the first of this case's two problems.
    if (station == QLatin1String("share without its slash"))
      writeFile(root.resolve("Registos"), "");

    // Has to come after the replaceAlias calls above, since it overwrites what they wrote.
    if (station == QLatin1String("damaged alias file"))
      writeFile(root.aliasFile(), "[QVXGERAL]\nDRIVER=MSSQL\nSERVER NAME=SRV01");  // cut short
    // Everything in the database file itself, so that its bytes show any change.
    if (!postgres && !QSqlQuery(db.connection().database()).exec("PRAGMA wal_checkpoint(TRUNCATE)"))
      QFAIL("no checkpoint");
    // fileTree leaves the write-ahead log out. Without the checkpoint above, rows still in that
    // log would not be in the digest, and SQLite moving them into the file during the run would
    // look like a change made by the program.
    const QStringList filesBefore = fileTree(root.path());
    const QStringList databaseBefore = databaseContents(db.connection(), engine);

    // In the refused case the wrong password matters on PostgreSQL; on SQLite the same case fails
    // through the server's name.
    const Run run =
        runProgram(programFor(build), QStringList{"--check", "--root", root.path()},
                   station == QLatin1String("refused") ? QByteArray("wrong-Secret-4711")
                                                       : qgetenv("QS_TEST_PG_PASSWORD"));

    // Compared ahead of the exit code, so that a check which wrote something is reported as such,
    // however it ended.
    QCOMPARE(fileTree(root.path()), filesBefore);
    QCOMPARE(databaseContents(db.connection(), engine), databaseBefore);

    const QString context = run.out + run.err;
    QCOMPARE(run.exitCode, exitCode);
    QStringList lines = run.out.split('\n');
    QCOMPARE(lines.value(0), QStringLiteral("Raiz do posto: ") + shown(root.path()));
    // Each search starts after the line found last, which is what enforces the order: if one line
    // is found at 3, the next is looked for from 4 on. A line named twice therefore has to be
    // printed twice.
    qsizetype at = 0;
    for (QString line : printed) {
      // The loop variable is a copy, so the row's own list stays as it was. shown() turns every
      // slash in the line, not just those of the root, as the Windows programs print them.
      line = shown(line.replace('@', root.path()));
      const qsizetype found = lines.indexOf(line, at);
      QVERIFY2(found >= 0, qPrintable("missing in order: " + line + "\n" + context));
      at = found + 1;
    }
    reason = shown(reason.replace('@', root.path()));
    if (reason.isEmpty())
      QVERIFY2(run.err.isEmpty(), qPrintable(context));
    else
      QVERIFY2(run.err.startsWith(reason), qPrintable(context));
    // With the variable unset, a plain read would give an empty string, which any text contains,
    // and the test would fail for no reason. The fallback is something the output does not hold.
    QVERIFY2(!context.contains(qEnvironmentVariable("QS_TEST_PG_PASSWORD", "\n\n")),
             "the password was shown");
  }

  // What the command line refuses, and what it answers without a window.
  void commandLine_data() {
    QTest::addColumn<QString>("build");
    QTest::addColumn<QStringList>("arguments");
    // 0 for an answer given, 1 for a station that cannot start, 2 for a command line that was
    // refused.
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");  // the start of the output
    QTest::addColumn<QString>("err");  // the start of the error output

    // These versions are written out and not taken from the program's constants, so raising either
    // one means changing the rows here too.
    QTest::addRow("version") << "workstation" << QStringList{"--version"} << 0
                             << "QuilletSoftMenu 01.013 (esquema da base central 01.009)\n"
                             << "";
    QTest::addRow("version, server build")
        << "server" << QStringList{"-v"} << 0
        << "QuilletSoftMenu_Srv 01.013 (esquema da base central 01.009)\n"
        << "";
    QTest::addRow("help") << "workstation" << QStringList{"--help"} << 0
                          << "Utilização: QuilletSoftMenu [opções]\nMenu QuilletSoft, posto de "
                             "trabalho.\n\nOpções:\n  --root <pasta>"
                          << "";
    QTest::addRow("help, server build")
        << "server" << QStringList{"-h"} << 0 << "Utilização: QuilletSoftMenu_Srv [opções]\n"
        << "";
    // The root is an empty folder, so the check fails, but its first line shows that the value
    // after '=' was taken as the folder.
    QTest::addRow("--root=DIR") << "workstation" << QStringList{"--check", "--root=@"} << 1
                                << "Raiz do posto: @\n"
                                << "O posto não pode arrancar: Ainda não definiu";
    QTest::addRow("unknown option") << "workstation" << QStringList{"--chek"} << 2 << ""
                                    << "QuilletSoftMenu: Opção desconhecida: 'chek'.\n"
                                       "Veja QuilletSoftMenu --help.\n";
    // All the unknown options are gathered into one message, without their dashes: --chek and -x
    // give "chek, x".
    QTest::addRow("unknown options") << "server" << QStringList{"--chek", "-x"} << 2 << ""
                                     << "QuilletSoftMenu_Srv: Opções desconhecidas: chek, x.\n";
    QTest::addRow("value for an option that takes none")
        << "workstation" << QStringList{"--check=sim"} << 2 << ""
        << "QuilletSoftMenu: A opção '--check' não leva valor.\n";
    QTest::addRow("stray argument") << "server" << QStringList{"--check", "demo"} << 2 << ""
                                    << "QuilletSoftMenu_Srv: Argumento desconhecido: demo";
    QTest::addRow("--root without a folder") << "workstation" << QStringList{"--root"} << 2 << ""
                                             << "QuilletSoftMenu: Falta o valor de '--root'.\n";
  }

  void commandLine() {
    QFETCH(QString, build);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);

    QTemporaryDir root;
    // The program gets the path as Qt writes it and prints it with the system's separators, so
    // `out` needs shown() and the arguments do not.
    arguments.replaceInStrings("@", root.path());
    out.replace('@', shown(root.path()));
    const Run run = runProgram(programFor(build), arguments);
    QCOMPARE(run.exitCode, exitCode);
    // An empty expectation is a check of its own: that stream must stay empty. Otherwise the start
    // is enough, so a row can stop before the parts that vary.
    QVERIFY2(out.isEmpty() ? run.out.isEmpty() : run.out.startsWith(out), qPrintable(run.out));
    QVERIFY2(err.isEmpty() ? run.err.isEmpty() : run.err.startsWith(err), qPrintable(run.err));
    // Nothing of the parser's own English is left, in the help or the errors.
    for (const char* english : {"Usage:", "[options]", "Options:", "Arguments:", "Unknown option",
                                "Missing value", "Unexpected value", "Displays"})
      QVERIFY2(!run.out.contains(english) && !run.err.contains(english), english);
    // The folder was empty before the run and has to be empty after it, even for the rows that run
    // the check on it.
    QCOMPARE(QDir(root.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
  }

  // The window still takes Qt's own options beside the program's, in either
  // order, and reaches the login on a good station; asked to, it says when
  // its first frame at the login is on the screen, and only after the login.
  void windowTakesQtOptions_data() {
    QTest::addColumn<QStringList>("arguments");
    // One NAME=VALUE setting for the program's environment, which decides what it reports before
    // it ends by itself.
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QStringList>("said");
    QTest::addRow("Qt's option first")
        << QStringList{"-platform", "offscreen", "--root", "@"} << "QUILLETSOFT_EXIT_AT_LOGIN=1"
        << QStringList{"login-ready"};
    QTest::addRow("--root=DIR first")
        << QStringList{"--root=@", "-platform", "offscreen"} << "QUILLETSOFT_EXIT_AT_LOGIN=1"
        << QStringList{"login-ready"};
    // Both lines are expected, in this order; "first-frame" alone or ahead of "login-ready" fails.
    QTest::addRow("first frame reported")
        << QStringList{"-platform", "offscreen", "--root", "@"}
        << "QUILLETSOFT_REPORT_FIRST_FRAME=1" << QStringList{"login-ready", "first-frame"};
  }

  void windowTakesQtOptions() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, asked);
    QFETCH(QStringList, said);
    TestDatabase db;
    CentralSchema::create(db.connection(), 9, true);
    const StationRoot root(db.root());
    writeFile(root.computerNameFile(), "PC01\r\n");
    writeFile(root.stationTypeFile(), "PSRVTESTE\r\n");
    arguments.replaceInStrings("@", root.path());

    const Run run =
        runProgram(QStringLiteral(QS_MENU_PROGRAM), arguments, qgetenv("QS_TEST_PG_PASSWORD"),
                   {asked, "XDG_RUNTIME_DIR=" + qEnvironmentVariable("XDG_RUNTIME_DIR")});
    QCOMPARE(run.exitCode, 0);
    // The whole list is compared, so any further line in the output fails too, and the message
    // then shows both streams.
    QVERIFY2(run.out.split('\n', Qt::SkipEmptyParts) == said, qPrintable(run.out + run.err));
  }

  // A start to the login tells the technician, in the log's first lines,
  // which program, build, Qt, system, user and computer it was, the
  // station's files, the engine and where the central login came from, and
  // its last line how it ended.
  void windowLogsItsStart() {
    TestDatabase db;
    CentralSchema::create(db.connection(), 9, true);
    const StationRoot root(db.root());
    writeFile(root.computerNameFile(), "PC01\r\n");
    writeFile(root.stationTypeFile(), "PSRVTESTE\r\n");
    // SQLite asks for no password, so any text will do; it is there so that the log can say where
    // the login came from.
    const Run run = runProgram(QStringLiteral(QS_MENU_PROGRAM),
                               {"-platform", "offscreen", "--root", root.path()}, "pw",
                               {"QUILLETSOFT_EXIT_AT_LOGIN=1",
                                "XDG_RUNTIME_DIR=" + qEnvironmentVariable("XDG_RUNTIME_DIR")});
    QCOMPARE(run.exitCode, 0);
    QFile file(QDir(root.path()).filePath("Registos/QuilletSoftMenu.log"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QStringList lines;  // "<area> <text>"
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts))
      lines << line.section(' ', 3);
    // Stops here with the whole log if it is too short, before the fixed places below are read.
    QVERIFY2(lines.size() > 4, qPrintable(lines.join('\n')));
#ifdef Q_OS_WIN
    const QString user = qEnvironmentVariable("USERNAME");
#else
    // Taken from the user the process runs as and not from the USER variable, which need not be
    // set or right.
    const QString user = QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
#endif
    QCOMPARE(lines[0], QStringLiteral("qs.start QuilletSoftMenu %1 (posto de trabalho, esquema "
                                      "01.009) a arrancar, raiz %2, registo info")
                           .arg(QLatin1String(kProgramVersion), shown(root.path())));
    // The second line is checked piece by piece, because the rest of it, such as the build's own
    // details, differs from one build to another.
    for (const QString& part :
         {QStringLiteral("qs.start compilação "), QStringLiteral("; Qt %1 (").arg(qVersion()),
          QSysInfo::prettyProductName(),
          QStringLiteral("; utilizador %1 em %2").arg(user, QSysInfo::machineHostName())})
      QVERIFY2(lines[1].contains(part), qPrintable(part + " not in: " + lines[1]));
    // These two have to be whole lines of the log, but may stand anywhere in it.
    for (const QString& line :
         {QStringLiteral(
              "qs.start computador \"PC01\", tipo \"P\", servidor \"SRVTESTE\", motor sqlite"),
          QStringLiteral("qs.start credenciais da base central: o utilizador e a palavra-passe "
                         "das variáveis QUILLETSOFT_DB_USER e QUILLETSOFT_DB_PASSWORD")})
      QVERIFY2(lines.contains(line), qPrintable(line + " not in:\n" + lines.join('\n')));
    // Being last shows that the program reached its own end and logged nothing after it.
    QCOMPARE(lines.last(), QStringLiteral("qs.start fim, código 0"));
  }

  // A window without a display: one line that says so and what to do, exit
  // code 1, nothing of Qt's own, no abort, and nothing written.
  void windowWithoutADisplay_data() {
    QTest::addColumn<QString>("build");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("said");
    // Needs no setting of its own: ProgramRun::of already takes DISPLAY, WAYLAND_DISPLAY and
    // QT_QPA_PLATFORM out of the environment.
    QTest::addRow("DISPLAY not set")
        << "workstation" << QStringList{}
        << "QuilletSoftMenu: não há ecrã onde abrir a janela (a variável DISPLAY não está "
           "definida). Abra o menu numa sessão gráfica; para verificar o posto sem janela use "
           "QuilletSoftMenu --check.";
    // The setting is added after those variables are taken out, so DISPLAY=:97 does reach the
    // program. The row relies on no X server running under that number.
    QTest::addRow("a display that does not answer, server build")
        << "server" << QStringList{"DISPLAY=:97"}
        << "QuilletSoftMenu_Srv: não há ecrã onde abrir a janela (o ecrã DISPLAY=:97 não "
           "responde: could not connect to display :97). Abra o menu numa sessão gráfica; para "
           "verificar o posto sem janela use QuilletSoftMenu_Srv --check.";
  }

  void windowWithoutADisplay() {
    QS_SKIP_ON_WINDOWS("Windows always has its desktop to open a window on");
    QFETCH(QString, build);
    QFETCH(QStringList, environment);
    QFETCH(QString, said);
    QTemporaryDir root;
    // Without -platform offscreen, unlike the other window runs, so the program has to look for a
    // real display.
    const Run run = runProgram(programFor(build), {"--root", root.path()},
                               qgetenv("QS_TEST_PG_PASSWORD"), environment);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, said + '\n');
    QCOMPARE(run.out, QString());
    QCOMPARE(QDir(root.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
  }

  // Help, version and the check start as a command-line tool does: the
  // widget library is loaded by the window alone (the dynamic linker's trace
  // of the libraries a run loads).
  void onlyTheWindowLoadsWidgets_data() {
    QTest::addColumn<QString>("build");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("widgets");
    QTest::addRow("--check") << "workstation" << QStringList{"--check", "--root", "@"} << false;
    QTest::addRow("--check, server build")
        << "server" << QStringList{"--check", "--root", "@"} << false;
    QTest::addRow("--version") << "workstation" << QStringList{"--version"} << false;
    QTest::addRow("--help") << "server" << QStringList{"--help"} << false;
    // The row that proves the test can see the widget library at all; without it the false rows
    // would mean little.
    QTest::addRow("window") << "workstation" << QStringList{"-platform", "offscreen", "--root", "@"}
                            << true;
  }

  void onlyTheWindowLoadsWidgets() {
    // scripts/windows-check reads the Windows programs' import tables instead.
    QS_SKIP_ON_WINDOWS("the libraries a program loads are traced by Linux's dynamic loader");
    QFETCH(QString, build);
    QFETCH(QStringList, arguments);
    QFETCH(bool, widgets);
    TestDatabase db;
    CentralSchema::create(db.connection(), 9, true);
    const StationRoot root(db.root());
    writeFile(root.computerNameFile(), "PC01\r\n");
    // The letter has to suit the build, S for the server and P for the workstation.
    writeFile(root.stationTypeFile(),
              build == QLatin1String("server") ? "SSRVTESTE\r\n" : "PSRVTESTE\r\n");
    arguments.replaceInStrings("@", root.path());

    // Ended normally, past its answer: the whole run is traced.
    const Run run = runProgram(programFor(build), arguments, qgetenv("QS_TEST_PG_PASSWORD"),
                               {"LD_DEBUG=libs", "QUILLETSOFT_EXIT_AT_LOGIN=1",
                                "XDG_RUNTIME_DIR=" + qEnvironmentVariable("XDG_RUNTIME_DIR")});
    // 1 is accepted as well: no alias file is written here, and the server build's check ends with
    // 1 without the central alias. The trace is long, so a failure shows only its last 2000
    // characters.
    QVERIFY2(run.exitCode == 0 || run.exitCode == 1, qPrintable(run.err.right(2000)));
    // Qt's core library is loaded by every run. If it is not in the trace, there was no trace, and
    // the rows that expect no widgets would pass without having tested anything.
    QVERIFY2(run.err.contains("libQt6Core"), "no trace of the libraries loaded");
    QCOMPARE(run.err.contains("libQt6Widgets"), widgets);
  }
};

QS_TEST_GUILESS_MAIN(MenuCheckTest)
#include "tst_MenuCheck.moc"
