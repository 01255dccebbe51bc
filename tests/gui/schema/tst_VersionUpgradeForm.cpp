// The progress form driven offscreen on a real SQLite central database: its
// design, the two displays, the version shown as each step starts, and what
// it shows when a step fails or no step applies.
#include <QFrame>
#include <QLabel>
#include <QStatusBar>
#include <QTest>

#include "CentralDbFixture.h"
#include "FixedClock.h"
#include "RecordingPrompter.h"
#include "SchemaTestSupport.h"
#include "ShownText.h"
#include "TestMain.h"
#include "schema/VersionUpgradeForm.h"

using namespace qs;
using namespace qs::test;

namespace {

// The two lists are opposites: a control in one must be visible exactly when those in the other
// are hidden, and display() checks both. A control added to either display belongs in its list, or
// its visibility goes untested.
const QStringList kInProgress{"Shape1", "Label3", "Label_ActVersao"};
const QStringList kFinished{"Shape2", "Label1", "Label2", "Label4", "LabelVersao"};

// The search covers nested children too, so controls inside panels are found by name; it gives
// null when there is none, which callers have to allow for.
QWidget* control(QWidget& form, const QString& name) { return form.findChild<QWidget*>(name); }

// What the label shows.
QString labelText(QWidget& form, const QString& name) {
  // A missing label yields a text naming it, so the comparison in the test fails with a readable
  // reason instead of a crash.
  auto* label = form.findChild<QLabel*>(name);
  return label ? shownText(label) : QStringLiteral("<no %1>").arg(name);
}

QString statusText(QWidget& form) {
  auto* bar = form.findChild<QStatusBar*>("StatusBar");
  if (!bar) return "<no StatusBar>";
  // The bar must hold exactly one label, since with several there would be no telling which one
  // carries the status.
  const auto panels = bar->findChildren<QLabel*>();
  return panels.size() == 1 ? panels.first()->text() : "<not one panel>";
}

// Which of the two displays the form shows: "in progress", "finished" or "mixed".
QString display(QWidget& form) {
  // Both answers start as true and each control can only rule one out. A missing control rules out
  // both, giving "mixed", and so does a form that is not shown, because isVisible() is false for
  // children of a hidden window. For example, Shape1 and Shape2 visible together clear both flags.
  bool progress = true, finished = true;
  for (const QString& name : kInProgress) {
    QWidget* w = control(form, name);
    progress = progress && w && w->isVisible();
    finished = finished && w && !w->isVisible();
  }
  for (const QString& name : kFinished) {
    QWidget* w = control(form, name);
    progress = progress && w && !w->isVisible();
    finished = finished && w && w->isVisible();
  }
  return progress ? "in progress" : finished ? "finished" : "mixed";
}

}  // namespace

// Each test declares the form after the schema module, clock and prompter it is given, so the form
// is destroyed before them. Keep that order when adding a test.
class TestVersionUpgradeForm : public QObject {
  Q_OBJECT

 private slots:
  void design();
  void upgradeShowsEachStepThenFinishes();
  void problemsKeepTheInProgressDisplay_data();
  void problemsKeepTheInProgressDisplay();
  void versionWithoutStepsClosesTheForm();
  void waitForAnotherStationShowsInTheStatusBar();
};

// Checks the form as constructed, without showing it, so no activation takes place and the texts
// are those it starts with.
void TestVersionUpgradeForm::design() {
  QS_CENTRAL_DB(fixture, "sqlite", 9, true);
  SchemaModule schema;
  schema.setConnection(&fixture->connection());
  FixedClock clock;
  RecordingPrompter prompter;
  TGERFVERSAOGERAL form(schema, "01.000", "SRV", clock, prompter);

  QCOMPARE(form.windowTitle(), QStringLiteral("Actualiz. de Versão ..."));
  QVERIFY(form.windowFlags() & Qt::WindowMinimizeButtonHint);
  QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
  QVERIFY(form.windowFlags() & Qt::WindowSystemMenuHint);
  for (const char* name : {"Image7", "Image1", "Panel1", "Shape1", "Shape2"})
    QVERIFY2(control(form, name), name);
  QVERIFY(!form.findChild<QLabel*>("Image7")->pixmap().isNull());
  QVERIFY(form.findChild<QLabel*>("Image1")->hasScaledContents());
  QCOMPARE(control(form, "Image1")->parentWidget(), control(form, "Panel1"));
  QCOMPARE(labelText(form, "Label3"), QStringLiteral("Versão  Anterior : "));
  QCOMPARE(labelText(form, "Label1"), QStringLiteral("Actualização da Versão finalizada"));
  QCOMPARE(labelText(form, "Label2"), QStringLiteral("com Sucesso !!! "));
  QCOMPARE(labelText(form, "Label4"), QStringLiteral("Nova Versão :"));
  // The form was given 01.000, yet both version labels still read 00.000: the given version does
  // not reach them at construction.
  QCOMPARE(labelText(form, "Label_ActVersao"), QStringLiteral("00.000"));
  QCOMPARE(labelText(form, "LabelVersao"), QStringLiteral("00.000"));
  auto* bar = form.findChild<QStatusBar*>("StatusBar");
  QVERIFY(bar);
  QCOMPARE(bar->findChildren<QLabel*>().size(), 1);
  QCOMPARE(bar->findChild<QLabel*>()->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
  // Building the form must not start the upgrade by itself.
  QVERIFY(!form.upgradeStarted());
}

void TestVersionUpgradeForm::upgradeShowsEachStepThenFinishes() {
  QS_CENTRAL_DB(fixture, "sqlite", 0, true);
  SchemaModule schema;
  schema.setConnection(&fixture->connection());
  FixedClock clock(QDate(2027, 1, 2));
  RecordingPrompter prompter;
  TGERFVERSAOPS form(schema, "01.000", "SRV", clock, prompter);

  // What the form shows at the moment each set starts.
  QStringList seen;
  // Connected before show(), because showing the form sets the upgrade going and the first set
  // would otherwise be missed.
  connect(&schema, &SchemaModule::setStarting, &form, [&](const QString& set) {
    seen << set + " " + labelText(form, "Label_ActVersao") + " " + display(form) + " [" +
                statusText(form) + "]";
  });
  form.show();
  QTRY_VERIFY(form.upgradeStarted());
  QTRY_COMPARE(display(form), QStringLiteral("finished"));

  const QString p = " in progress [Processamento em curso ... ]";
  // The label shows the version a step leads to, one below the set's number: TABELAS_VERSAO_002
  // runs under 01.001. A step's TABELAS set comes before its UP set, and both run under the same
  // version; steps 002, 006 and 010 have no UP set.
  QCOMPARE(seen, QStringList({"TABELAS_VERSAO_002 01.001" + p, "TABELAS_VERSAO_003 01.002" + p,
                              "UP_VERSAO_003 01.002" + p, "TABELAS_VERSAO_004 01.003" + p,
                              "UP_VERSAO_004 01.003" + p, "TABELAS_VERSAO_005 01.004" + p,
                              "UP_VERSAO_005 01.004" + p, "TABELAS_VERSAO_006 01.005" + p,
                              "TABELAS_VERSAO_007 01.006" + p, "UP_VERSAO_007 01.006" + p,
                              "TABELAS_VERSAO_008 01.007" + p, "UP_VERSAO_008 01.007" + p,
                              "TABELAS_VERSAO_009 01.008" + p, "UP_VERSAO_009 01.008" + p,
                              "TABELAS_VERSAO_010 01.009" + p}));
  QCOMPARE(statusText(form), QStringLiteral(" "));
  QCOMPARE(labelText(form, "LabelVersao"), QStringLiteral("01.009"));
  QVERIFY(prompter.messages.isEmpty());
  QVERIFY(form.isVisible());  // stays open until the user closes it
  // Reads the row itself, so the test proves that the new version was stored and not merely
  // displayed.
  QCOMPARE(scalar(fixture->connection(),
                  "SELECT VERSAO FROM ACTUAL_VERSAO WHERE EMPRESA=9999 AND PROGRAMA='MENUGER'")
               .toString(),
           QStringLiteral("01.009"));

  // A later activation runs nothing again.
  const QStringList ran = schema.ranSets();
  // Activation is repeated both by a direct call and by hiding and showing the form.
  form.FormActivate();
  form.hide();
  form.show();
  // Nothing is expected to happen, so there is no condition to wait for; the short wait gives a
  // wrongly started run time to show up in ranSets().
  QTest::qWait(20);
  QCOMPARE(schema.ranSets(), ran);
  form.close();
  QVERIFY(!form.isVisible());
}

void TestVersionUpgradeForm::problemsKeepTheInProgressDisplay_data() {
  // The version handed to the form, which is not written to the database; the row there keeps the
  // fixture's 01.000.
  QTest::addColumn<QString>("stored");
  QTest::addColumn<bool>("hintposExists");
  QTest::addColumn<QString>("shownVersion");
  QTest::addColumn<QString>("message");  // a part of it; empty: no message
  QTest::addColumn<QStringList>("sets");
  // The HINTPOS column made beforehand makes TABELAS_VERSAO_005 fail. The failing set still counts
  // among those run, and the label stays at 01.004, the version that was being attempted.
  QTest::addRow("step 4 fails") << "01.000" << true << "01.004"
                                << "HINTPOS"
                                << QStringList{"TABELAS_VERSAO_002", "TABELAS_VERSAO_003",
                                               "UP_VERSAO_003",      "TABELAS_VERSAO_004",
                                               "UP_VERSAO_004",      "TABELAS_VERSAO_005"};
  QTest::addRow("not a version") << "01.0a5" << false << "01.0a5"
                                 << "\"01.0a5\"" << QStringList();
  // The label and the message must both show the tags as plain characters.
  QTest::addRow("markup for a version") << "<b>x</b>" << false << "<b>x</b>"
                                        << "\"<b>x</b>\"" << QStringList();
  QTest::addRow("empty version") << "" << false << ""
                                 << "\"\"" << QStringList();
  // 01.009 is where the last step ends, so no set runs, yet the form stays open in its first
  // display.
  QTest::addRow("menu version") << "01.009" << false << "01.009"
                                << "" << QStringList();
}

void TestVersionUpgradeForm::problemsKeepTheInProgressDisplay() {
  QFETCH(QString, stored);
  QFETCH(bool, hintposExists);
  QFETCH(QString, shownVersion);
  QFETCH(QString, message);
  QFETCH(QStringList, sets);
  QS_CENTRAL_DB(fixture, "sqlite", 0, true);
  // Must come before the form is shown, so that the column is already there when the step that
  // fails over it runs.
  if (hintposExists) fixture->connection().execute("ALTER TABLE UTILEMPR ADD HINTPOS varchar(30)");
  SchemaModule schema;
  schema.setConnection(&fixture->connection());
  FixedClock clock;
  RecordingPrompter prompter;
  TGERFVERSAOPS form(schema, stored, "SRV", clock, prompter);
  form.show();
  QTRY_VERIFY(form.upgradeStarted());
  // Leaves time for a late message, or for the form to close, before the checks below.
  QTest::qWait(20);

  if (message.isEmpty()) {
    QVERIFY(prompter.messages.isEmpty());
  } else {
    QCOMPARE(prompter.messages.size(), 1);
    // Only a part is compared, ignoring case, so the wording around it may vary.
    QVERIFY2(prompter.messages.first().contains(message, Qt::CaseInsensitive),
             qPrintable(prompter.messages.first()));
  }
  QCOMPARE(display(form), QStringLiteral("in progress"));
  QCOMPARE(statusText(form), QStringLiteral("Processamento em curso ... "));
  QCOMPARE(labelText(form, "Label_ActVersao"), shownVersion);
  // After a failure this follows the label, not the database: 01.004 here while the row still says
  // 01.003.
  QCOMPARE(form.storedVersion(), shownVersion);
  QVERIFY(form.isVisible());
  QCOMPARE(schema.ranSets(), sets);
  // With the failing step, the row keeps the last completed one, 01.003; in the other cases
  // nothing ran and it stays at 01.000.
  const QString expectedRow = hintposExists ? "01.003" : "01.000";
  QCOMPARE(scalar(fixture->connection(),
                  "SELECT VERSAO FROM ACTUAL_VERSAO WHERE EMPRESA=9999 AND PROGRAMA='MENUGER'")
               .toString(),
           expectedRow);
}

// The form goes by the version it is given, 00.012, even though the row holds 01.009. It reports
// that version once, closes itself and leaves the row alone.
void TestVersionUpgradeForm::versionWithoutStepsClosesTheForm() {
  QS_CENTRAL_DB(fixture, "sqlite", 9, true);
  SchemaModule schema;
  schema.setConnection(&fixture->connection());
  FixedClock clock;
  RecordingPrompter prompter;
  TGERFVERSAOPS form(schema, "00.012", "SRV", clock, prompter);
  form.show();
  QTRY_VERIFY(!form.isVisible());
  QCOMPARE(prompter.messages.size(), 1);
  QVERIFY(prompter.messages.first().contains("00.012"));
  QVERIFY(schema.ranSets().isEmpty());
  QCOMPARE(scalar(fixture->connection(),
                  "SELECT VERSAO FROM ACTUAL_VERSAO WHERE EMPRESA=9999 AND PROGRAMA='MENUGER'")
               .toString(),
           QStringLiteral("01.009"));
}

void TestVersionUpgradeForm::waitForAnotherStationShowsInTheStatusBar() {
  QS_CENTRAL_DB(fixture, "sqlite", 0, true);
  ConnectionParams params = fixture->params();
  // A short lock timeout makes the blocked attempt give up after a second, so the notice of
  // waiting comes soon. The upgrade needs its own connection for this, opened with the changed
  // parameters.
  params.lockTimeoutSeconds = 1;
  auto mine = Connection::open(params);
  // Another station's upgrade holds the version row.
  auto other = fixture->openAnother();
  other->begin();
  // Setting the version to itself changes no data but takes the write lock, which is held until
  // the commit below.
  other->execute(
      "UPDATE ACTUAL_VERSAO SET VERSAO = VERSAO WHERE EMPRESA=9999 AND PROGRAMA='MENUGER'");
  SchemaModule schema;
  schema.setConnection(mine.get());
  FixedClock clock;
  RecordingPrompter prompter;
  TGERFVERSAOPS form(schema, "01.000", "SRV", clock, prompter);

  // Connected after the form, so each runs once the form has shown its status.
  QStringList seen;
  connect(&schema, &SchemaModule::waitingForAnotherUpgrade, &form, [&](const QString& version) {
    seen << version + " [" + statusText(form) + "] " + display(form);
    // The commit happens inside the notice, on the same thread, since nothing else in the test
    // could release the lock meanwhile. The check keeps a repeated notice from committing twice.
    if (other->inTransaction()) other->commit();  // the other station is done
  });
  connect(&schema, &SchemaModule::setStarting, &form, [&](const QString& set) {
    // Only the first set after the wait is kept; the later ones would just lengthen the list.
    // Without a wait, two sets would fill it and the comparison would fail.
    if (seen.size() < 2) seen << set + " [" + statusText(form) + "]";
  });
  form.show();
  QTRY_COMPARE(display(form), QStringLiteral("finished"));
  QCOMPARE(seen, QStringList({"01.001 [À espera da actualização de outro posto ... ] in progress",
                              "TABELAS_VERSAO_002 [Processamento em curso ... ]"}));
  // Waiting for another station is no error, so it appears in the status bar only.
  QVERIFY(prompter.messages.isEmpty());
  QCOMPARE(statusText(form), QStringLiteral(" "));
}

QS_TEST_MAIN(TestVersionUpgradeForm)
#include "tst_VersionUpgradeForm.moc"
