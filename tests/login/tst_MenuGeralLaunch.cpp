// A click on a module button of the main form, as a user makes it: the
// module started, the handover row written from the fields as they are then.
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "LoginRows.h"
#include "MenuStation.h"
#include "SampleRows.h"
#include "db/Query.h"
#include "launch/Handover.h"
#include "modules/ModuleCatalogue.h"
#include "schema/CentralTables.h"

using namespace qs;

namespace {

// TESTE has every module in company 1 of the sample companies.
MenuGeralForm& startLoggedIn(MenuStation& s) {
  // The rows go in before s.start(), so that the form finds the companies and the user when it
  // opens.
  SampleRows::insert(s.db.connection(), central::empresas(), SampleRows::empresas());
  LoginRows::addCompany(s.db.connection(),
                        LoginRows::company("TESTE", 1, "Alfa", LoginRows::allModules("M")));
  LoginRows::addCredentials(s.db.connection(), "TESTE", 1, "teste");
  MenuGeralForm& form = s.start();
  auto* user = s.find<QLineEdit>("Edit_Utilizador");
  user->setFocus();
  QTest::keyClicks(user, "teste");
  // Return confirms the user name before the password is typed, as at the keyboard.
  QTest::keyClick(user, Qt::Key_Return);
  QTest::keyClicks(s.find<QLineEdit>("Edit_Password"), "abc");
  return form;
}

// Reads PARAMUTIL back as one string per row, fields joined by bars, for example
// "PC-TESTE|TESTE|1|STOCKS|2025|2025-02-03|OUTRA". DATA is cut to its date. The query sets no
// order, which does no harm while the tests expect a single row.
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

}  // namespace

// Each test builds its own MenuStation, logs in with startLoggedIn and clicks a tool button with
// the mouse. The outcome is then read in three places: the starts the starter recorded, the rows
// in PARAMUTIL, and what the prompter was asked to show.
class tst_MenuGeralLaunch : public QObject {
  Q_OBJECT

 private slots:
  void everyButtonStartsItsModule_data();
  void everyButtonStartsItsModule();
  void theFieldsAreReadAtTheClick();
  void anErrorIsShownAndNothingStarts();
  void aProgramThatCannotStartIsNamed();
};

void tst_MenuGeralLaunch::everyButtonStartsItsModule_data() {
  QTest::addColumn<QString>("button");
  // The rows come from the catalogue, so a module added there is tested without a change here. The
  // button's name serves as both row name and value.
  for (const Module& m : ModuleCatalogue::all())
    QTest::addRow("%s", qPrintable(m.button)) << m.button;
}

void tst_MenuGeralLaunch::everyButtonStartsItsModule() {
  QFETCH(QString, button);
  const Module& module = *ModuleCatalogue::byButton(button);
  // The handler is looked up by its full signature, the name followed by "()". indexOfSlot gives
  // -1 when the form has no such slot, so a catalogue entry without its handler fails here, by
  // name, before a station is built.
  QVERIFY2(MenuGeralForm::staticMetaObject.indexOfSlot(
               QByteArray(module.clickHandler().toLatin1() + "()").constData()) >= 0,
           qPrintable(module.clickHandler()));

  MenuStation s;
  MenuGeralForm& form = startLoggedIn(s);
  QTest::mouseClick(s.find<QToolButton>(button), Qt::LeftButton);

  QCOMPARE(s.starter.starts.size(), 1);
  QCOMPARE(s.starter.starts[0].folder, s.root.moduleFolder(module.folder));
  QCOMPARE(s.starter.starts[0].file, module.startedFile);
  QCOMPARE(s.starter.starts[0].arguments, QStringList());
  // The password was typed as "abc" and is expected in capitals. Year and date are those the form
  // holds when nobody has changed them.
  QCOMPARE(handoverRows(s),
           QStringList{"PC-TESTE|TESTE|1|" + module.applicationKey + "|2026|2026-12-18|ABC"});
  QCOMPARE(form.loginState().applicationKey, module.applicationKey);
  QVERIFY(s.prompter.events.isEmpty());
  // The menu stays as it was.
  QVERIFY(form.isVisible());
  QVERIFY(s.find<QToolButton>(button)->isVisible());
}

// Changes password and date after the login. The row must carry the new values, so a launch may
// not reuse what was read earlier.
void tst_MenuGeralLaunch::theFieldsAreReadAtTheClick() {
  MenuStation s;
  startLoggedIn(s);
  auto* password = s.find<QLineEdit>("Edit_Password");
  password->clear();
  QTest::keyClicks(password, "outra");
  s.find<QDateEdit>("Edit_Data")->setDate(QDate(2025, 2, 3));
  // The answer has to be queued before the click, because the question about the other year comes
  // up while the click is being handled. With 2025-02-03 in the date field, the row's year becomes
  // 2025 too.
  s.prompter.answers.enqueue(true);
  QTest::mouseClick(s.find<QToolButton>("BotStocks"), Qt::LeftButton);

  QCOMPARE(s.prompter.events, QStringList{"question: " + Handover::otherYearQuestion()});
  QCOMPARE(handoverRows(s), QStringList{"PC-TESTE|TESTE|1|STOCKS|2025|2025-02-03|OUTRA"});
  QCOMPARE(s.starter.starts.size(), 1);
}

void tst_MenuGeralLaunch::anErrorIsShownAndNothingStarts() {
  MenuStation s;
  MenuGeralForm& form = startLoggedIn(s);
  // Without its table the handover step fails with a database error, which happens before anything
  // is started.
  s.db.connection().execute("DROP TABLE PARAMUTIL");
  QTest::mouseClick(s.find<QToolButton>("BotContab"), Qt::LeftButton);

  QCOMPARE(s.prompter.messages.size(), 1);
  // Letter case is ignored, as the table's name may be spelt differently in the error text.
  QVERIFY2(s.prompter.messages[0].contains("PARAMUTIL", Qt::CaseInsensitive),
           qPrintable(s.prompter.messages[0]));
  QVERIFY(s.starter.starts.isEmpty());
  QVERIFY(form.isVisible());
}

void tst_MenuGeralLaunch::aProgramThatCannotStartIsNamed() {
  MenuStation s;
  startLoggedIn(s);
  // The starter still records the attempt when told to fail, hence one start below along with the
  // message.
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

// The form is made of widgets, so this test needs a full application object, unlike one with a
// guiless main.
QTEST_MAIN(tst_MenuGeralLaunch)
#include "tst_MenuGeralLaunch.moc"
