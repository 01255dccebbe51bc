// The diagnostic log of a real session on a station: the main window started,
// a user logged in with a password, a module updated and launched, a backup
// run from the backup screen, the web link, a message box, an error, a schema
// upgrade. What each event writes, and that no password, nor the central
// database's login, ever reaches the log or stderr.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMap>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "CentralSchema.h"
#include "FixedClock.h"
#include "LockHolder.h"
#include "LoginRows.h"
#include "MenuStation.h"
#include "PgSkip.h"
#include "TestMain.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "log/DiagnosticLog.h"
#include "log/LogCategories.h"
#include "platform/Error.h"
#include "platform/ErrorGuard.h"
#include "platform/ProgramStarter.h"
#include "platform/QtPrompter.h"
#include "schema/CentralTables.h"
#include "schema/SchemaModule.h"
#include "schema/SchemaUpgrade.h"
#include "station/LogSettings.h"
#include "station/MenuSettings.h"
#include "weblink/WebLink.h"

using namespace qs;

namespace {

// A program of the system's that starts and ends at once, without arguments.
#ifdef Q_OS_WIN
constexpr auto kQuickProgram = "C:/windows/system32/hostname.exe";
#else
constexpr auto kQuickProgram = "/bin/true";
#endif

const QString kUserPassword = QStringLiteral("Zq9-Secret-7");

// The central login the credential library gives this process: the test
// server's own where there is one, so that its real login is what must stay
// out of the log.
QString centralUser() { return qEnvironmentVariable("QS_TEST_PG_USER", "qs_central_zq9"); }
QString centralPassword() { return qEnvironmentVariable("QS_TEST_PG_PASSWORD", "Zq9-Central-5"); }

// What the terminal would have received: Qt's own messages, past the log.
QStringList terminal;
void recordTerminal(QtMsgType, const QMessageLogContext&, const QString& text) { terminal << text; }

void write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
    qFatal("cannot write %s", qPrintable(path));
}

// Closes the message box that is about to be shown, as its OK would.
void answerNextBox() {
  QTimer::singleShot(0, [] {
    if (QWidget* box = QApplication::activeModalWidget()) box->close();
  });
}

struct Session {
  QByteArray log;     // the whole file
  QStringList lines;  // "<category> <text>" of each line
  QString terminal;   // what reached the handler before the log
};

// Schema upgrades: one from 01.007 that is done, one whose step to 01.009
// finds UTILEMPR gone.
void upgradeSchemas() {
  FixedClock clock;
  for (const bool broken : {false, true}) {
    TestDatabase db;
    CentralSchema::create(db.connection(), broken ? 8 : 7, true);
    if (broken) db.connection().execute(QStringLiteral("DROP TABLE UTILEMPR"));
    SchemaModule schema;
    schema.setConnection(&db.connection());
    try {
      SchemaUpgrade(schema, clock).run(broken ? "01.008" : "01.007", "SRVTESTE", {});
    } catch (const DbError&) {
      if (!broken) throw;
    }
  }
}

// Everything a session does, on `engine`, with the log at debug, the user
// typing `password`.
Session runSession(const QString& engine, const QString& password) {
  Session session;
  MenuStation s(Variant::workstation(), 9, engine);
  Connection& c = s.db.connection();
  QVariantMap columns = LoginRows::allModules("M");
  columns.insert("COPIAS", "S");
  columns.insert("PATHCOPIAS", "Copias/backup.sql");
  SampleRows::insert(c, central::empresas(), SampleRows::empresas());
  LoginRows::addCompany(c, LoginRows::company("TESTE", 1, "Alfa", columns));
  LoginRows::addCredentials(c, "TESTE", 1, "teste");
  c.execute(
      "INSERT INTO VERSAO (DESC_PROG, DATAHORA, SERVIDOR, VERSAO) "
      "VALUES ('MBASE', NULL, 'Partilha/', '2.1.0')");
  write(QDir(s.root.programsFolder()).filePath("Nucleus.exe"), "old build");
  write(s.root.resolve("Partilha/Nucleus.Exe"), "new build");
  write(s.root.resolve("Copias/backup.sql"),
        "CREATE TABLE COPIA_FEITA (N INTEGER)\nGO\nINSERT INTO COPIA_FEITA VALUES (1)\n");

  const QString path = logFilePath(s.root, LogSettings::load(s.root.settingsFile()),
                                   Variant::workstation().programName);
  terminal.clear();
  const QtMessageHandler before = qInstallMessageHandler(recordTerminal);
  DiagnosticLog::install(path, LogSettings::Level::Debug);

  s.start();
  s.logIn("teste");
  QTest::keyClicks(s.find<QLineEdit>("Edit_Password"), password);
  QTest::mouseClick(s.find<QToolButton>("BotModuloBase"), Qt::LeftButton);
  QTimer::singleShot(0, [] {
    auto* screen = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!screen) return;
    QCoreApplication::processEvents();
    screen->findChild<QToolButton*>("BotCopiar")->click();
    screen->findChild<QToolButton*>("BotTerminar")->click();
  });
  s.find<QToolButton>("BotBackup")->click();

  WebLink("ftp://quilletsoft.pt/", {}).open(s.starter, s.prompter);
  {
    // A real opener, whose end the log tells.
    ProcessStarter opener;
    WebLink(MenuSettings::defaultWebAddress(), kQuickProgram).open(opener, s.prompter);
    // Its absence is what the rows say.
    const bool ended = QTest::qWaitFor([&path] {
      QFile log(path);
      return log.open(QIODevice::ReadOnly) && log.readAll().contains("que terminou com o código");
    });
    Q_UNUSED(ended);
  }
  QtPrompter prompter;
  answerNextBox();
  prompter.message("Caixa de teste");
  runGuarded(s.prompter, [] { throw DbError(DbError::Kind::Statement, "falha de teste"); });
  runGuarded(s.prompter, [] { throw Error(Error::Category::Alias, "alias de teste"); });
  ConnectionParams nowhere;
  nowhere.sqliteDataFolder = s.root.resolve("Nenhures");
  nowhere.serverName = "SRVTESTE";
  nowhere.databaseName = "QVXGERAL";
  try {
    Connection::open(nowhere);
    qFatal("a database that is not there was opened");
  } catch (const DbError&) {
  }
  upgradeSchemas();
  if (engine == QLatin1String("postgresql")) {
    // The server ends the window's sessions; the next launch finds its
    // connection lost and opens it again.
    Query killed(c,
                 "SELECT pg_terminate_backend(pid) AS K FROM pg_stat_activity "
                 "WHERE datname = current_database() AND pid <> pg_backend_pid()");
    killed.open();
    QTest::qWait(300);
    QTest::mouseClick(s.find<QToolButton>("BotModuloBase"), Qt::LeftButton);
  }

  s.form.reset();
  DiagnosticLog::uninstall();
  qInstallMessageHandler(before);

  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) qFatal("no log at %s", qPrintable(path));
  session.log = file.readAll();
  // <time> <pid> <level> <category> <text>
  for (const QString& line : QString::fromUtf8(session.log).split('\n', Qt::SkipEmptyParts))
    session.lines << line.section(' ', 3);
  session.terminal = terminal.join('\n');
  return session;
}

const Session& session(const QString& engine, const QString& password = kUserPassword) {
  static QMap<QString, Session> sessions;
  const QString key = engine + QLatin1Char('/') + password;
  if (!sessions.contains(key)) sessions.insert(key, runSession(engine, password));
  return sessions[key];
}

// A start-up, a login and a click of a station whose log is at `path`,
// from the window's start to the click's end, in milliseconds.
qint64 startLogInAndClick(const QString& path) {
  MenuStation s;
  Connection& c = s.db.connection();
  SampleRows::insert(c, central::empresas(), SampleRows::empresas());
  LoginRows::addCompany(c, LoginRows::company("TESTE", 1, "Alfa", LoginRows::allModules("M")));
  LoginRows::addCredentials(c, "TESTE", 1, "teste");
  DiagnosticLog::install(path, LogSettings::Level::Info);
  QElapsedTimer timer;
  timer.start();
  s.start();
  s.logIn("teste");
  QTest::mouseClick(s.find<QToolButton>("BotModuloBase"), Qt::LeftButton);
  const qint64 elapsed = timer.elapsed();
  if (s.starter.starts.size() != 1)
    qFatal("the click started %d programs: %s", int(s.starter.starts.size()),
           qPrintable(s.prompter.events.join(QLatin1Char('\n'))));
  return elapsed;
}

}  // namespace

class tst_MenuLog : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // Read once by the credential library, at the first start-up.
    qputenv("QUILLETSOFT_DB_USER", centralUser().toUtf8());
    qputenv("QUILLETSOFT_DB_PASSWORD", centralPassword().toUtf8());
  }

  // One line for each event, found by its category and a few words.
  void events_data() {
    QTest::addColumn<QString>("category");
    QTest::addColumn<QStringList>("words");
    QTest::addRow("station") << "qs.start"
                             << QStringList{"computador \"PC-TESTE\"", "tipo \"P\"",
                                            "servidor \"SRVTESTE\"", "motor sqlite"};
    QTest::addRow("central alias") << "qs.alias" << QStringList{"QVXGERAL gravado em", "Aliases"};
    // Where the login came from, never what it is.
    QTest::addRow("credentials")
        << "qs.start"
        << QStringList{
               "credenciais da base central: o utilizador e a palavra-passe das variáveis "
               "QUILLETSOFT_DB_USER e QUILLETSOFT_DB_PASSWORD"};
    // At debug: each statement by name and time, each file the update touches.
    QTest::addRow("a statement") << "qs.db" << QStringList{"SELECT UTILPASSWORD em ", " ms"};
    QTest::addRow("a batch") << "qs.db" << QStringList{"lote ", " caracteres) em ", " ms"};
    QTest::addRow("the copy's source and temporary file")
        << "qs.update"
        << QStringList{
               QDir::toNativeSeparators("Partilha/Nucleus.Exe") + " (9 bytes) a copiar para ",
               QDir::toNativeSeparators("Programas/Nucleus.exe."), ".tmp"};
    QTest::addRow("the copy put in place")
        << "qs.update"
        << QStringList{".tmp posto no lugar de ",
                       QDir::toNativeSeparators("Programas/Nucleus.exe")};
    QTest::addRow("connection opened") << "qs.db" << QStringList{"ligação aberta: sqlite"};
    QTest::addRow("connection refused")
        << "qs.db" << QStringList{"ligação recusada: sqlite", "QVXGERAL"};
    QTest::addRow("stored version")
        << "qs.schema" << QStringList{"versão guardada \"01.009\"", "sem actualização"};
    QTest::addRow("step started") << "qs.schema" << QStringList{"versão 01.008 iniciado"};
    QTest::addRow("step done") << "qs.schema" << QStringList{"versão 01.008 feito em", "ms"};
    QTest::addRow("step failed") << "qs.schema" << QStringList{"versão 01.009 falhou", "UTILEMPR"};
    QTest::addRow("user") << "qs.login" << QStringList{"utilizador TESTE: 1 empresa"};
    QTest::addRow("access") << "qs.login" << QStringList{"TESTE à empresa 1 concedido"};
    QTest::addRow("company") << "qs.login" << QStringList{"TESTE escolheu a empresa 1"};
    QTest::addRow("module") << "qs.launch"
                            << QStringList{"MODULOBASE (BotModuloBaseClick)", "empresa 1",
                                           "ano 2026"};
    QTest::addRow("handover row") << "qs.launch"
                                  << QStringList{"linha de passagem gravada", "PC-TESTE", "TESTE"};
    QTest::addRow("process started")
        << "qs.launch"
        << QStringList{QDir::toNativeSeparators("Programas/Nucleus.exe") + " iniciado"};
    QTest::addRow("versions") << "qs.update"
                              << QStringList{"MBASE", "instalada \"\"", "publicada \"2.1.0\""};
    QTest::addRow("copy") << "qs.update" << QStringList{"9 bytes copiados", "s"};
    QTest::addRow("backup script") << "qs.backup" << QStringList{"backup.sql lido"};
    QTest::addRow("backup batch") << "qs.backup" << QStringList{"lote 2 de 2 feito em"};
    QTest::addRow("web refused") << "qs.web" << QStringList{"recusado: ftp://quilletsoft.pt/"};
    QTest::addRow("web address handed to the opener")
        << "qs.web"
        << QStringList{"endereço " + MenuSettings::defaultWebAddress() + " entregue a " +
                       QDir::toNativeSeparators(kQuickProgram) + ", pid"};
    QTest::addRow("the opener's end")
        << "qs.web"
        << QStringList{"endereço " + MenuSettings::defaultWebAddress() + " entregue a " +
                       QDir::toNativeSeparators(kQuickProgram) + " que terminou com o código"};
    QTest::addRow("message box") << "qs.ui" << QStringList{"mensagem: Caixa de teste"};
    QTest::addRow("error") << "qs.error" << QStringList{"qs::DbError:", "falha de teste"};
    // An Error without a class of its own is named by its category.
    QTest::addRow("alias error") << "qs.error"
                                 << QStringList{"qs::Error (alias):", "alias de teste"};
  }
  void events() {
    QFETCH(QString, category);
    QFETCH(QStringList, words);
    const Session& s = session("sqlite");
    for (const QString& line : s.lines) {
      if (!line.startsWith(category + ' ')) continue;
      if (std::all_of(words.begin(), words.end(),
                      [&](const QString& w) { return line.contains(w); }))
        return;
    }
    QFAIL(qPrintable("no such line in the log:\n" + s.lines.join('\n')));
  }

  // With the password "1", the company 1 and the user's lines read as they
  // are: no line of the program's own is rewritten, and no mask stands
  // anywhere for a secret that none of them holds.
  void shortPasswordLeavesLinesWhole() {
    const Session& s = session("sqlite", "1");
    for (const QString whole :
         {"qs.login utilizador TESTE: 1 empresa", "qs.login acesso de TESTE à empresa 1 concedido",
          "qs.launch MODULOBASE (BotModuloBaseClick): aplicação FACTURACAO, utilizador TESTE, "
          "empresa 1, ano 2026"})
      QVERIFY2(s.lines.contains(whole),
               qPrintable(whole + " not in the log:\n" + s.lines.join('\n')));
    QVERIFY2(!s.log.contains("***"), s.log.constData());
  }

  // Another program holds the log's lock for 10 s: a start-up, a login and
  // a click take no longer than with the lock free, give or take the short
  // waits of their lines (far under a second); their lines wait in memory
  // and reach the file with the first one after the lock is free.
  void heldLockHoldsNothingUp() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const qint64 free = startLogInAndClick(dir.filePath("livre/QuilletSoftMenu.log"));
    const QString path = dir.filePath("preso/QuilletSoftMenu.log");
    QDir().mkpath(QFileInfo(path).path());
    qint64 held = 0;
    {
      LockHolder holder(path, 10000);
      QVERIFY(holder.held());
      held = startLogInAndClick(path);
      QCOMPARE(QFileInfo(path).size(), 0);
    }
    qCInfo(lcStart).noquote() << "o bloqueio ficou livre";
    DiagnosticLog::uninstall();
    QVERIFY2(held < free + 1000,
             qPrintable(QStringLiteral("%1 ms held, %2 ms free").arg(held).arg(free)));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray log = file.readAll();
    for (const char* line :
         {" info qs.start computador \"PC-TESTE\"", " info qs.login utilizador TESTE: 1 empresa\n",
          " info qs.launch MODULOBASE (BotModuloBaseClick)",
          " info qs.start o bloqueio ficou livre\n"})
      QVERIFY2(log.contains(line), log.constData());
    QVERIFY2(!log.contains("perd"), log.constData());
  }

  // The browser's opener is no module: no launch line names it.
  void openerIsNoLaunch() {
    const Session& s = session("sqlite");
    const QStringList launches = s.lines.filter(QRegularExpression("^qs.launch "));
    QVERIFY(!launches.isEmpty());
    QCOMPARE(launches.filter(QFileInfo(kQuickProgram).fileName()), QStringList());
  }

  void connectionLostAndReopened() {
    QS_REQUIRE_ENGINE("postgresql");
    const QStringList lines = session("postgresql").lines;
    for (const QString& start :
         QStringList{"qs.db ligação perdida: postgresql", "qs.db ligação reaberta: postgresql"})
      QVERIFY2(std::any_of(lines.begin(), lines.end(),
                           [&](const QString& line) { return line.startsWith(start); }),
               qPrintable(start + " not in the log:\n" + lines.filter("qs.db").join('\n')));
  }

  // At debug, on every engine: neither the user's password (as typed, or as
  // the handover row stores it) nor the central login, in the log or on the
  // terminal.
  void noSecret_data() {
    QTest::addColumn<QString>("engine");
    QTest::addRow("sqlite") << "sqlite";
    QTest::addRow("postgresql") << "postgresql";
  }
  void noSecret() {
    QFETCH(QString, engine);
    QS_REQUIRE_ENGINE(engine);
    const Session& s = session(engine);
    QVERIFY2(s.lines.size() > 20, s.log.constData());
    const QString log = QString::fromUtf8(s.log);
    for (const QString& secret :
         {kUserPassword, kUserPassword.toUpper(), centralUser(), centralPassword()}) {
      QVERIFY2(!log.contains(secret), qPrintable(secret + " in the log:\n" + log));
      QVERIFY2(!s.terminal.contains(secret), qPrintable(secret + " on the terminal"));
    }
  }
};

QS_TEST_MAIN(tst_MenuLog)
#include "tst_MenuLog.moc"
