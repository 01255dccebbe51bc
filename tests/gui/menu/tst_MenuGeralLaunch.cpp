// A click on a module button of the main form, as a user makes it: the
// module's program updated from the share, the module started, the handover
// row written from the fields as they are then.
#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <QDir>
#include <QFile>

#include "AreaLines.h"
#include "LoginRows.h"
#include "MenuStation.h"
#include "SampleRows.h"
#include "TestMain.h"
#include "db/Query.h"
#include "launch/Handover.h"
#include "login/CompanyGrid.h"
#include "login/LoginSequence.h"
#include "modules/ModuleCatalogue.h"
#include "schema/CentralTables.h"
#include "session/MenuSession.h"

using namespace qs;

namespace {

// TESTE has every module in company 1 of the sample companies.
MenuGeralForm& startLoggedIn(MenuStation& s) {
  SampleRows::insert(s.db.connection(), central::empresas(), SampleRows::empresas());
  LoginRows::addCompany(s.db.connection(),
                        LoginRows::company("TESTE", 1, "Alfa", LoginRows::allModules("M")));
  LoginRows::addCredentials(s.db.connection(), "TESTE", 1, "teste");
  MenuGeralForm& form = s.start();
  auto* user = s.find<QLineEdit>("Edit_Utilizador");
  user->setFocus();
  QTest::keyClicks(user, "teste");
  QTest::keyClick(user, Qt::Key_Return);
  if (!s.waitForCompanyList()) qWarning("the company list did not fill");
  QTest::keyClicks(s.find<QLineEdit>("Edit_Password"), "abc");
  return form;
}

QStringList handoverRows(MenuStation& s) {
  Query q(s.db.connection(), "SELECT * FROM PARAMUTIL", &central::paramutil());
  q.open();
  QStringList rows;
  for (int r = 0; r < q.rowCount(); ++r)
    rows << QStringList{q.value(r, "COMP_NAME").toString(),
                        q.value(r, "UTIL").toString(),
                        q.value(r, "EMPNRO").toString(),
                        q.value(r, "APLICACAO").toString(),
                        q.value(r, "ANO").toString(),
                        q.value(r, "DATA").toDate().toString(Qt::ISODate),
                        q.value(r, "PASSWOR").toString()}
                .join('|');
  return rows;
}

QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

}  // namespace

class tst_MenuGeralLaunch : public QObject {
  Q_OBJECT

 private slots:
  void everyButtonStartsItsModule_data();
  void everyButtonStartsItsModule();
  void theFieldsAreReadAtTheClick();
  void aCompanyChosenWhileTheListFillsIsTheOneLaunched();
  void aClickThatStartedNothingStopsNoLaterOne_data();
  void aClickThatStartedNothingStopsNoLaterOne();
  void anErrorIsShownAndNothingStarts();
  void aClickWithoutALoginSaysSo();
  void aProgramThatCannotStartIsNamed();
  void theProgramIsUpdatedBeforeTheStart_data();
  void theProgramIsUpdatedBeforeTheStart();
};

void tst_MenuGeralLaunch::everyButtonStartsItsModule_data() {
  QTest::addColumn<QString>("button");
  for (const Module& m : ModuleCatalogue::all())
    QTest::addRow("%s", qPrintable(m.button)) << m.button;
}

void tst_MenuGeralLaunch::everyButtonStartsItsModule() {
  QFETCH(QString, button);
  const Module& module = *ModuleCatalogue::byButton(button);

  MenuStation s;
  MenuGeralForm& form = startLoggedIn(s);
  const AreaLines launch(QStringLiteral("qs.launch"));
  QTest::mouseClick(s.find<QToolButton>(button), Qt::LeftButton);

  QCOMPARE(s.starter.starts.size(), 1);
  QCOMPARE(s.starter.starts[0].folder, s.root.moduleFolder(module.folder));
  QCOMPARE(s.starter.starts[0].file, module.startedFile);
  QCOMPARE(s.starter.starts[0].arguments, QStringList());
  QCOMPARE(handoverRows(s),
           QStringList{"PC-TESTE|TESTE|1|" + module.applicationKey + "|2026|2026-12-18|ABC"});
  // The launch was handed the button's module and the login as it stood.
  QCOMPARE(launch.lines.value(0),
           QStringLiteral("%1 (%2): aplicação %3, utilizador TESTE, empresa 1, ano 2026")
               .arg(module.word, module.clickHandler(), module.applicationKey));
  QVERIFY(s.prompter.events.isEmpty());
  // The menu stays as it was.
  QVERIFY(form.isVisible());
  QVERIFY(s.find<QToolButton>(button)->isVisible());
}

// A user of many companies need not wait for the whole list: a row chosen
// by a click or the arrow keys while the rest still comes is the company the
// buttons show and the launch hands over, and stays chosen as the rows come.
void tst_MenuGeralLaunch::aCompanyChosenWhileTheListFillsIsTheOneLaunched() {
  constexpr int kMore = 30000;  // read long after the first rows are shown
  MenuStation s;
  Connection& c = s.db.connection();
  SampleRows::insert(c, central::empresas(), SampleRows::empresas());
  QVector<SampleRows::Row> rows{LoginRows::company("TESTE", 1, "Alfa", LoginRows::allModules("M")),
                                LoginRows::company("TESTE", 2, "Beta", LoginRows::allModules("M"))};
  for (int n = 1; n <= kMore; ++n)
    rows << LoginRows::company("TESTE", 1000 + n,
                               QStringLiteral("Zeta %1").arg(n, 5, 10, QLatin1Char('0')), {});
  c.begin();  // one commit for them all
  SampleRows::insert(c, central::utilempr(), rows);
  c.commit();
  for (int company : {1, 2}) LoginRows::addCredentials(c, "TESTE", company, "teste");
  MenuGeralForm& form = s.start();
  Query& list = form.session()->login()->companyList();
  auto* grid = s.find<CompanyGrid>("DBGrid1");
  const auto company = [&] { return form.session()->loginState().currentCompanyNumber; };

  auto* user = s.find<QLineEdit>("Edit_Utilizador");
  user->setFocus();
  QTRY_COMPARE(QApplication::focusWidget(), user);
  QTest::keyClicks(user, "teste");
  QTest::keyClick(user, Qt::Key_Return);
  QVERIFY(QTest::qWaitFor([&] { return list.rowCount() > 0; }, 30000));
  QVERIFY2(list.isFilling(), "the list filled before the user could choose");
  QCOMPARE(company(), 1);

  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                    grid->visualRect(grid->model()->index(1, 0)).center());
  QCOMPARE(list.currentRow(), 1);
  QCOMPARE(company(), 2);
  QTest::keyClick(grid, Qt::Key_Down);
  QCOMPARE(company(), 1001);
  QTest::keyClick(grid, Qt::Key_Up);
  QCOMPARE(company(), 2);
  QTest::keyClicks(s.find<QLineEdit>("Edit_Password"), "abc");
  QVERIFY2(list.isFilling(), "the list filled before the click");
  QTest::mouseClick(s.find<QToolButton>("BotContab"), Qt::LeftButton);
  QCOMPARE(s.starter.starts.size(), 1);
  QCOMPARE(handoverRows(s), QStringList{"PC-TESTE|TESTE|2|CONTAB|2026|2026-12-18|ABC"});

  QVERIFY(s.waitForCompanyList());
  QCOMPARE(list.rowCount(), kMore + 2);
  QCOMPARE(grid->model()->rowCount(), kMore + 2);
  QCOMPARE(grid->currentIndex().row(), 1);
  QCOMPARE(company(), 2);
  QCOMPARE(grid->model()->index(kMore + 1, 0).data().toString(), QString("Zeta 30000"));
  QCOMPARE(s.prompter.events, QStringList());
}

void tst_MenuGeralLaunch::theFieldsAreReadAtTheClick() {
  MenuStation s;
  startLoggedIn(s);
  auto* password = s.find<QLineEdit>("Edit_Password");
  password->clear();
  QTest::keyClicks(password, "outra");
  s.find<QDateEdit>("Edit_Data")->setDate(QDate(2025, 2, 3));
  s.prompter.answers.enqueue(true);
  QTest::mouseClick(s.find<QToolButton>("BotStocks"), Qt::LeftButton);

  QCOMPARE(s.prompter.events, QStringList{"question: " + Handover::otherYearQuestion()});
  QCOMPARE(handoverRows(s), QStringList{"PC-TESTE|TESTE|1|STOCKS|2025|2025-02-03|OUTRA"});
  QCOMPARE(s.starter.starts.size(), 1);
}

void tst_MenuGeralLaunch::aClickThatStartedNothingStopsNoLaterOne_data() {
  QTest::addColumn<bool>("leavePassword");
  QTest::addRow("the password field left in between") << true;
  QTest::addRow("straight on") << false;
}

// A click that started nothing (another year, not confirmed) leaves nothing
// behind that a later click must clear: with the year accepted, the next one
// starts its module, whether the password field was left in between or not.
void tst_MenuGeralLaunch::aClickThatStartedNothingStopsNoLaterOne() {
  QFETCH(bool, leavePassword);
  MenuStation s;
  startLoggedIn(s);
  auto* password = s.find<QLineEdit>("Edit_Password");
  password->setFocus();
  QTRY_COMPARE(QApplication::focusWidget(), password);
  s.find<QDateEdit>("Edit_Data")->setDate(QDate(2025, 2, 3));
  s.prompter.answers << false << true;
  QTest::mouseClick(s.find<QToolButton>("BotStocks"), Qt::LeftButton);
  QVERIFY(s.starter.starts.isEmpty());
  QVERIFY(handoverRows(s).isEmpty());

  if (leavePassword) {
    auto* date = s.find<QDateEdit>("Edit_Data");
    date->setFocus();
    QTRY_VERIFY(date->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == date);
  }
  QTest::mouseClick(s.find<QToolButton>("BotStocks"), Qt::LeftButton);
  QCOMPARE(s.prompter.events, QStringList(2, "question: " + Handover::otherYearQuestion()));
  QCOMPARE(s.starter.starts.size(), 1);
  QCOMPARE(handoverRows(s), QStringList{"PC-TESTE|TESTE|1|STOCKS|2025|2025-02-03|ABC"});
}

void tst_MenuGeralLaunch::anErrorIsShownAndNothingStarts() {
  MenuStation s;
  MenuGeralForm& form = startLoggedIn(s);
  s.db.connection().execute("DROP TABLE PARAMUTIL");
  QTest::mouseClick(s.find<QToolButton>("BotContab"), Qt::LeftButton);

  QCOMPARE(s.prompter.messages.size(), 1);
  QVERIFY2(s.prompter.messages[0].contains("PARAMUTIL", Qt::CaseInsensitive),
           qPrintable(s.prompter.messages[0]));
  QVERIFY(s.starter.starts.isEmpty());
  QVERIFY(form.isVisible());
}

// A click that starts nothing ends with its line, also when start-up never
// reached the login (a script clicks a hidden button).
void tst_MenuGeralLaunch::aClickWithoutALoginSaysSo() {
  MenuStation s;
  s.writeStationType("PNOSERVER\r\n");  // a server whose database file does not exist
  MenuGeralForm& form = s.start();
  QVERIFY(!form.loginReady());
  const AreaLines launch(QStringLiteral("qs.launch"));
  s.find<QToolButton>("BotContab")->click();
  QCOMPARE(launch.lines,
           QStringList{"CONTAB não iniciado: o arranque não chegou ao início de sessão"});
  QVERIFY(s.starter.starts.isEmpty());
}

void tst_MenuGeralLaunch::aProgramThatCannotStartIsNamed() {
  MenuStation s;
  startLoggedIn(s);
  s.starter.succeed = false;
  QTest::mouseClick(s.find<QToolButton>("BotReport"), Qt::LeftButton);

  QCOMPARE(s.starter.starts.size(), 1);
  QCOMPARE(
      s.prompter.messages,
      QStringList{"Não foi possível iniciar o programa " +
                  QDir::toNativeSeparators(QDir(s.root.layoutsFolder()).filePath("Layouts.exe")) +
                  ": o ficheiro não existe."});
  // The row was written all the same: the module may be started by hand.
  QCOMPARE(handoverRows(s).size(), 1);
}

// The base module is published at 2.1.0 on the share; the programs folder
// holds an older build.
void tst_MenuGeralLaunch::theProgramIsUpdatedBeforeTheStart_data() {
  QTest::addColumn<bool>("serverBuild");
  QTest::addColumn<QString>("share");  // "new build", "missing" or "locked"
  QTest::addColumn<bool>("updated");
  QTest::addColumn<QStringList>("installed");
  QTest::addColumn<int>("messages");  // the first names the program when locked
  QTest::addColumn<bool>("started");
  const QStringList none;
  QTest::addRow("new build copied, then started")
      << false << "new build" << true << QStringList{"MBASE|2.1.0"} << 0 << true;
  QTest::addRow("missing on the share: two messages, started all the same")
      << false << "missing" << false << QStringList{"MBASE|"} << 2 << true;
  // A folder stands where the program goes: it cannot be replaced.
  QTest::addRow("program that cannot be replaced: the error, nothing started")
      << false << "locked" << false << QStringList{"MBASE|"} << 1 << false;
  QTest::addRow("server: no update") << true << "new build" << false << none << 0 << true;
}

void tst_MenuGeralLaunch::theProgramIsUpdatedBeforeTheStart() {
  QFETCH(bool, serverBuild);
  QFETCH(QString, share);
  QFETCH(bool, updated);
  QFETCH(QStringList, installed);
  QFETCH(int, messages);
  QFETCH(bool, started);
  MenuStation s(serverBuild ? Variant::server() : Variant::workstation());
  s.db.connection().execute(
      "INSERT INTO VERSAO (DESC_PROG, DATAHORA, SERVIDOR, VERSAO) "
      "VALUES ('MBASE', NULL, 'Partilha/', '2.1.0')");
  const QString program = QDir(s.root.programsFolder()).filePath("Nucleus.exe");
  if (share == "locked")
    QVERIFY(QDir().mkpath(QDir(program).filePath("folder")));
  else
    writeFile(program, "old build");
  if (share != "missing") writeFile(s.root.resolve("Partilha/Nucleus.Exe"), "new build");
  startLoggedIn(s);
  QTest::mouseClick(s.find<QToolButton>("BotModuloBase"), Qt::LeftButton);

  if (share != "locked") QCOMPARE(readAll(program), updated ? "new build" : "old build");
  QCOMPARE(QDir(s.root.programsFolder()).entryList(QDir::Files | QDir::Hidden),
           share == "locked" ? QStringList() : QStringList{"Nucleus.exe"});
  Query rows(s.db.connection(), "SELECT * FROM VERSAOLOCAL", &central::versaolocal());
  rows.open();
  QStringList found;
  for (int r = 0; r < rows.rowCount(); ++r)
    found << rows.value(r, "DESC_PROG").toString() + "|" + rows.value(r, "VERSAO").toString();
  QCOMPARE(found, installed);
  QCOMPARE(s.prompter.messages.size(), messages);
  if (share == "locked")
    QVERIFY2(s.prompter.messages[0].startsWith("Não foi possível criar o ficheiro \"" +
                                               QDir::toNativeSeparators(program)),
             qPrintable(s.prompter.messages[0]));
  QCOMPARE(s.starter.starts.size(), started ? 1 : 0);
  QCOMPARE(handoverRows(s).size(), started ? 1 : 0);
}

QS_TEST_MAIN(tst_MenuGeralLaunch)
#include "tst_MenuGeralLaunch.moc"
