// The login logic without a window: the module button table, the company
// layout of a UTILEMPR row and the access check, on real databases.
#include <QSet>
#include <QTest>

#include "AreaLines.h"
#include "CentralSchema.h"
#include "LoginRows.h"
#include "PgSkip.h"
#include "RecordingPrompter.h"
#include "SampleRows.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "db/CachedQuery.h"
#include "login/CompanyLayout.h"
#include "login/LoginSequence.h"
#include "modules/ModuleCatalogue.h"
#include "schema/CentralTables.h"

using namespace qs;

namespace {

// "BotContab@100,20:Contas" for each shown button, in handler order.
QStringList describe(const CompanyLayout& layout) {
  // The button in a placement is an index into inLayoutOrder(), not into all() or inColumnOrder(),
  // so it must be looked up in that same list.
  QStringList shown;
  for (const CompanyLayout::Placement& p : layout.shown)
    shown << QStringLiteral("%1@%2,%3:%4")
                 .arg(ModuleCatalogue::inLayoutOrder()[p.button]->button)
                 .arg(p.pos.x())
                 .arg(p.pos.y())
                 .arg(p.hint);
  return shown;
}

void addEngines() { QTest::addColumn<QString>("engine"); }

}  // namespace

// Each test builds its own database at schema step 9 and drives LoginSequence in the order a login
// takes: openForLogin, openCompanyListFor with the typed name, companyChange, then checkAccess.
// The LoginState passed to the constructor carries the user name and company number between these
// calls, and the tests read it to see what a step changed or left alone.
class tst_LoginSequence : public QObject {
  Q_OBJECT

 private slots:
  void moduleButtonTable();
  void layoutOfRow_data();
  void layoutOfRow();
  void noLayoutBeforeLogin();
  void companyListOfUser_data();
  void companyListOfUser();
  void accessCheck_data();
  void accessCheck();
  void hostileUserNames_data();
  void hostileUserNames();
};

// Checks the catalogue against the UTILEMPR definition, so that a button added or moved without
// its columns, or with the wrong schema step, fails here rather than in a query.
void tst_LoginSequence::moduleButtonTable() {
  const QVector<const Module*>& buttons = ModuleCatalogue::inLayoutOrder();
  QCOMPARE(buttons.size(), 22);
  // Sets drop duplicates, so a size of 22 after the loop proves that no two modules share a button
  // name or a word.
  QSet<QString> names, words;
  for (const Module* b : buttons) {
    names << b->button;
    words << b->word;
    // Every column the layout reads exists in UTILEMPR at the menu's schema,
    // and not before the step that adds it.
    for (const QString& column :
         {b->flagColumn(), b->leftColumn(), b->topColumn(), b->hintColumn()}) {
      const ColumnDef* def = central::utilempr().column(column);
      QVERIFY2(def != nullptr, qPrintable(column));
      // The top column has a step of its own, topSince; the flag, left and hint columns share
      // columnsSince.
      QCOMPARE(def->sinceStep, column == b->topColumn() ? b->topSince : b->columnsSince);
    }
    // Compares pointers: the lookup must return the very entry the layout list points to, not an
    // equal one.
    QCOMPARE(ModuleCatalogue::byButton(b->button), b);
  }
  QCOMPARE(names.size(), 22);
  QCOMPARE(words.size(), 22);
  // The company change's order is neither the click order nor the column
  // order: REPORT comes fourth.
  QCOMPARE(buttons[3]->button, QStringLiteral("BotReport"));
  // The same button is at index 3 in layout order, 10 in all() and 12 in column order, so an index
  // from one list picks another module in the next.
  QCOMPARE(ModuleCatalogue::all()[10].button, QStringLiteral("BotReport"));
  QCOMPARE(ModuleCatalogue::inColumnOrder()[12]->word, QStringLiteral("REPORT"));
  // A flag column cannot be derived from the button's name: BotTxtEtiquetas is governed by
  // ESPECIFICO01.
  QCOMPARE(buttons[9]->flagColumn(), QStringLiteral("ESPECIFICO01"));
  QCOMPARE(buttons[9]->button, QStringLiteral("BotTxtEtiquetas"));
  QCOMPARE(ModuleCatalogue::byButton("BotNada"), nullptr);
}

// Each row sets some UTILEMPR columns and lists the buttons expected, in the text form of
// describe(). The backup button is expected apart, since COPIAS has no placement among the shown
// modules.
void tst_LoginSequence::layoutOfRow_data() {
  QTest::addColumn<QVariantMap>("columns");
  QTest::addColumn<QStringList>("shown");
  QTest::addColumn<bool>("backup");

  // Left 100, top 20 and the hint Contas read back as BotContab@100,20:Contas.
  QTest::addRow("one module, others N") << QVariantMap{{"CONTAB", "S"},
                                                       {"LEFTCONTAB", 100},
                                                       {"TOPCONTAB", 20},
                                                       {"HINTCONTAB", "Contas"}}
                                        << QStringList{"BotContab@100,20:Contas"} << false;
  QTest::addRow("NULL flags hide")
      << QVariantMap{{"CONTAB", QVariant()}, {"SALARIOS", QVariant()}, {"POS", "S"}, {"LEFTPOS", 5},
                     {"TOPPOS", 6},          {"HINTPOS", "Caixa"}}
      << QStringList{"BotPos@5,6:Caixa"} << false;
  // Only a capital S shows a button: CONTAB with s is left out while FACTURACAO with S appears.
  QTest::addRow("lower-case s hides") << QVariantMap{{"CONTAB", "s"},
                                                     {"FACTURACAO", "S"},
                                                     {"LEFTFACTURACAO", 1},
                                                     {"TOPFACTURACAO", 2},
                                                     {"HINTFACTURACAO", "F"}}
                                      << QStringList{"BotFacturacao@1,2:F"} << false;
  // The same exact comparison applies to COPIAS, whose s leaves the backup button hidden.
  QTest::addRow("blank flag hides")
      << QVariantMap{{"STOCKS", " "}, {"COPIAS", "s"}} << QStringList{} << false;
  // No left or top is given here, and the missing numbers read as 0, so the button is still shown,
  // at 0,0.
  QTest::addRow("NULL position is the corner")
      << QVariantMap{{"GRAFICAS", "S"}, {"HINTGRAFICAS", "G"}} << QStringList{"BotGraficas@0,0:G"}
      << false;
  // Nothing follows the colon in either entry: a missing hint gives the same empty text as an
  // empty one, with no fallback to another caption.
  QTest::addRow("empty and NULL hints stay empty")
      << QVariantMap{{"STOCKS", "S"},    {"LEFTSTOCKS", 3},  {"TOPSTOCKS", 4},
                     {"HINTSTOCKS", ""}, {"CACHECOIS", "S"}, {"LEFTCACHECOIS", 9},
                     {"TOPCACHECOIS", 9}}
      << QStringList{"BotStocks@3,4:", "BotCachecois@9,9:"} << false;
  // Positions are passed on as stored; 900 and -15 are neither clamped nor a reason to hide the
  // button.
  QTest::addRow("outside the panel") << QVariantMap{{"DISPLAYS", "S"},
                                                    {"LEFTDISPLAYS", 900},
                                                    {"TOPDISPLAYS", -15},
                                                    {"HINTDISPLAYS", "D"}}
                                     << QStringList{"BotDisplays@900,-15:D"} << false;
  QTest::addRow("backup alone") << QVariantMap{{"COPIAS", "S"}} << QStringList{} << true;
  QTest::addRow("NULL COPIAS") << QVariantMap{{"COPIAS", QVariant()}} << QStringList{} << false;
  // The expected text is built from each module's design position, in layout order, so this row
  // checks both the positions and the order of the full set.
  QStringList every;
  for (const Module* b : ModuleCatalogue::inLayoutOrder())
    every << QStringLiteral("%1@%2,%3:todos")
                 .arg(b->button)
                 .arg(b->designPos.x())
                 .arg(b->designPos.y());
  QVariantMap all = LoginRows::allModules("todos");
  all.insert("COPIAS", "S");
  QTest::addRow("all 22 in handler order") << all << every << true;
}

// Company 42 is the user's only one, so the number in the layout and the one written to the state
// must both be 42.
void tst_LoginSequence::layoutOfRow() {
  QFETCH(QVariantMap, columns);
  QFETCH(QStringList, shown);
  QFETCH(bool, backup);

  TestDatabase db;
  CentralSchema::create(db.connection(), 9, true);
  LoginRows::addCompany(db.connection(), LoginRows::company("TESTE", 42, "Empresa", columns));
  LoginState state;
  LoginSequence login(db.connection(), state, false);
  login.openForLogin();
  // Typed in lower case while the row is stored as TESTE: opening the list puts the name in upper
  // case before it searches.
  login.openCompanyListFor("teste");
  const std::optional<CompanyLayout> layout = login.companyChange("TESTE");
  QVERIFY(layout.has_value());
  QCOMPARE(layout->companyNumber, 42);
  QCOMPARE(state.currentCompanyNumber, 42);
  QCOMPARE(describe(*layout), shown);
  QCOMPARE(layout->backupVisible, backup);
}

// Tells apart two results of companyChange: no value, which leaves the company number as it was,
// and a layout with nothing shown, which sets it to 0. A caller that treats them alike would lose
// the current company or keep a stale one.
void tst_LoginSequence::noLayoutBeforeLogin() {
  TestDatabase db;
  CentralSchema::create(db.connection(), 9, true);
  SampleRows::insertAll(db.connection());
  LoginState state;
  // A number other than 0, so that both a reset and a wrongly chosen company would be noticed.
  state.currentCompanyNumber = 7;
  LoginSequence login(db.connection(), state, false);
  login.openForLogin();
  // The user ANA exists, but no company list has been opened yet, so there is no layout and the 7
  // stays.
  QVERIFY(!login.companyChange("ANA").has_value());
  QCOMPARE(state.currentCompanyNumber, 7);

  // A user without companies: laid out, nothing shown, company 0.
  login.openCompanyListFor("ninguem");
  const std::optional<CompanyLayout> none = login.companyChange("NINGUEM");
  QVERIFY(none.has_value());
  QVERIFY(none->shown.isEmpty());
  QCOMPARE(state.currentCompanyNumber, 0);

  // Leaving the field empty: no layout, the company number stays.
  login.openCompanyListFor("ana");
  // Gives the state a real company again after the 0 above, so that the next check can tell "kept"
  // from "reset".
  QVERIFY(login.companyChange("ANA").has_value());
  const int company = state.currentCompanyNumber;
  login.openCompanyListFor("");
  QVERIFY(!login.companyChange("").has_value());
  QCOMPARE(state.currentCompanyNumber, company);
  RecordingPrompter prompter;
  QVERIFY(login.checkAccess(prompter));  // no user: nothing to check
  QVERIFY(prompter.events.isEmpty());

  // A closed list (the user field entered again) lays out nothing.
  login.openCompanyListFor("ana");
  // Closing the list differs from never having opened one: companyChange still returns a layout,
  // an empty one, and the company number goes to 0.
  login.closeCompanyList();
  const std::optional<CompanyLayout> closed = login.companyChange("ANA");
  QVERIFY(closed.has_value());
  QVERIFY(closed->shown.isEmpty());
  QVERIFY(!closed->backupVisible);
  QCOMPARE(state.currentCompanyNumber, 0);
}

void tst_LoginSequence::companyListOfUser_data() {
  addEngines();
  QTest::addRow("sqlite") << "sqlite";
  QTest::addRow("postgresql") << "postgresql";
}

// Runs on both engines, as the order of the list and the matching of the name are the database's
// work.
void tst_LoginSequence::companyListOfUser() {
  QFETCH(QString, engine);
  QS_REQUIRE_ENGINE(engine);
  TestDatabase db(engine);
  CentralSchema::create(db.connection(), 9, true);
  SampleRows::insertAll(db.connection());
  LoginState state;
  LoginSequence login(db.connection(), state, false);
  login.openForLogin();
  // After openForLogin the full company table is already open with its 3 rows, but the user's own
  // list stays empty until a name is given.
  QCOMPARE(login.companyList().rowCount(), 0);
  QVERIFY(login.companies().isOpen());
  QCOMPARE(login.companies().rowCount(), 3);

  login.openCompanyListFor("ana");
  QCOMPARE(state.currentUserName, QStringLiteral("ANA"));
  Query& list = login.companyList();
  QList<int> order;
  for (int row = 0; row < list.rowCount(); ++row) order << list.value(row, "EMPRESA").toInt();
  QCOMPARE(order, (QList<int>{2, 3, 1}));  // by EMPNOME
  // companyChange takes the company from the current row. Reading the rows by index above must not
  // have moved it, so the list still stands on row 0, which is company 2.
  QCOMPARE(list.currentRow(), 0);
  RecordingPrompter prompter;
  QVERIFY(login.companyChange("ANA").has_value());
  QCOMPARE(state.currentCompanyNumber, 2);
  QVERIFY(login.checkAccess(prompter));
  QVERIFY(prompter.events.isEmpty());
}

// The user TESTE has companies 10 and 20, and the current one is 10. Access needs a UTILPASSWORD
// row for exactly that name and company with a filled BDUSERNAME; each refused row breaks one of
// these conditions.
void tst_LoginSequence::accessCheck_data() {
  QTest::addColumn<QString>("engine");
  QTest::addColumn<QString>("util");  // UTIL of the UTILPASSWORD row; empty: no row
  QTest::addColumn<int>("company");   // its EMPRESA
  // A QVariant, so that a NULL can be stored as well as an empty text; both must refuse.
  QTest::addColumn<QVariant>("bdUserName");
  QTest::addColumn<bool>("serverIgnoresCase");  // UTIL compared as a case-blind server does
  QTest::addColumn<bool>("granted");

  for (const char* e : {"sqlite", "postgresql"}) {
    const QString engine = QString::fromLatin1(e);
    QTest::addRow("%s: credentials", e)
        << engine << "TESTE" << 10 << QVariant("bd") << false << true;
    QTest::addRow("%s: no row", e) << engine << "" << 10 << QVariant("bd") << false << false;
    // The user has credentials, but for company 20, which must not open company 10.
    QTest::addRow("%s: other company only", e)
        << engine << "TESTE" << 20 << QVariant("bd") << false << false;
    QTest::addRow("%s: empty BDUSERNAME", e)
        << engine << "TESTE" << 10 << QVariant("") << false << false;
    QTest::addRow("%s: NULL BDUSERNAME", e)
        << engine << "TESTE" << 10 << QVariant() << false << false;
    QTest::addRow("%s: other letter case", e)
        << engine << "Teste" << 10 << QVariant("bd") << false << false;
  }
  // SQL Server's usual collation finds "Teste" for "TESTE"; the row must
  // still be refused.
  QTest::addRow("sqlite: other letter case, case-blind server")
      << "sqlite"
      << "Teste" << 10 << QVariant("bd") << true << false;
}

void tst_LoginSequence::accessCheck() {
  QFETCH(QString, engine);
  QFETCH(QString, util);
  QFETCH(int, company);
  QFETCH(QVariant, bdUserName);
  QFETCH(bool, granted);
  QFETCH(bool, serverIgnoresCase);
  QS_REQUIRE_ENGINE(engine);

  TestDatabase db(engine);
  CentralSchema::create(db.connection(), 9, true);
  // The table is replaced before any row goes in, since the collation belongs to the column and
  // rows inserted earlier would be dropped.
  if (serverIgnoresCase) {
    db.connection().execute("DROP TABLE UTILPASSWORD");
    db.connection().execute(
        "CREATE TABLE UTILPASSWORD (UTIL VARCHAR(15) COLLATE NOCASE, EMPRESA INTEGER, "
        "BDUSERNAME VARCHAR(25), BDPASSWORD VARCHAR(25))");
  }
  LoginRows::addCompany(db.connection(), LoginRows::company("TESTE", 10, "Primeira"));
  LoginRows::addCompany(db.connection(), LoginRows::company("TESTE", 20, "Segunda"));
  if (!util.isEmpty())
    SampleRows::insert(db.connection(), central::utilpassword(),
                       {{{"UTIL", util}, {"EMPRESA", company}, {"BDUSERNAME", bdUserName}}});
  // Proves that the imitation works: the query must find "Teste" for "TESTE". Otherwise the
  // refusal below would come from the database and say nothing about the check in the program.
  if (serverIgnoresCase) {
    Query server(db.connection(), "SELECT UTIL FROM UTILPASSWORD WHERE UTIL = :U");
    server.setParam("U", "TESTE");
    server.open();
    QCOMPARE(server.rowCount(), 1);  // the server itself would accept it
  }

  LoginState state;
  LoginSequence login(db.connection(), state, false);
  login.openForLogin();
  login.openCompanyListFor("teste");
  QVERIFY(login.companyChange("TESTE").has_value());
  // Primeira sorts before Segunda, so company 10 is the current row without any choice by the
  // user.
  QCOMPARE(state.currentCompanyNumber, 10);  // the first by name
  RecordingPrompter prompter;
  // Has to exist before checkAccess runs, as it gathers the qs.login lines written from here on.
  const AreaLines log(QStringLiteral("qs.login"));
  QCOMPARE(login.checkAccess(prompter), granted);
  // A refusal beeps first and then shows the message; a granted access reaches the prompter with
  // nothing at all.
  const QStringList expected =
      granted ? QStringList{}
              : QStringList{"beep", "message: " + LoginSequence::accessDeniedMessage()};
  QCOMPARE(prompter.events, expected);
  // A refusal is a warning; the access granted is not.
  QCOMPARE(log.warnings.size(), granted ? 0 : 1);
  // Exactly one line for each check, naming the user and the company, whether access was granted
  // or not.
  QVERIFY2(log.lines.size() == 1 && log.lines.first().startsWith("acesso de TESTE à empresa 10 ") &&
               log.lines.first().endsWith(granted ? " concedido" : ""),
           qPrintable(log.lines.join('\n')));
}

// Names that would change a statement if they were pasted into its text: the first would match
// every row, the second would drop a table, the third would end the literal after ANA and find
// that user's companies.
void tst_LoginSequence::hostileUserNames_data() {
  QTest::addColumn<QString>("engine");
  QTest::addColumn<QString>("name");
  for (const char* engine : {"sqlite", "postgresql"}) {
    QTest::addRow("%s: quote or", engine) << engine << "' OR '1'='1";
    QTest::addRow("%s: drop table", engine) << engine << "x'; DROP TABLE UTILEMPR; --";
    QTest::addRow("%s: comment", engine) << engine << "ANA' --";
    QTest::addRow("%s: block comment", engine) << engine << "/* */ANA";
    QTest::addRow("%s: 500 characters", engine) << engine << QString(500, QLatin1Char('a'));
  }
}

// Each name must be treated as an unknown user: put in upper case, looked up as a plain value,
// found nowhere.
void tst_LoginSequence::hostileUserNames() {
  QFETCH(QString, engine);
  QFETCH(QString, name);
  QS_REQUIRE_ENGINE(engine);

  TestDatabase db(engine);
  CentralSchema::create(db.connection(), 9, true);
  SampleRows::insertAll(db.connection());
  // Counted before the login so that the same counts at the end show that both tables still exist
  // and lost or gained no row.
  const int companies = LoginRows::count(db.connection(), "UTILEMPR");
  const int passwords = LoginRows::count(db.connection(), "UTILPASSWORD");

  LoginState state;
  LoginSequence login(db.connection(), state, false);
  login.openForLogin();
  login.openCompanyListFor(name);
  QCOMPARE(state.currentUserName, name.toUpper());
  // No rows at all: a name read as part of the statement could bring back some user's companies
  // here.
  QCOMPARE(login.companyList().rowCount(), 0);
  const std::optional<CompanyLayout> layout = login.companyChange(name);
  QVERIFY(layout.has_value());
  QVERIFY(layout->shown.isEmpty());
  QCOMPARE(state.currentCompanyNumber, 0);
  RecordingPrompter prompter;
  // With company 0 there is nothing to refuse, so the check passes silently even though the user
  // is unknown. What keeps such a user out of the modules at this point is the empty layout, not
  // this result.
  QVERIFY(login.checkAccess(prompter));
  QVERIFY(prompter.events.isEmpty());
  QCOMPARE(LoginRows::count(db.connection(), "UTILEMPR"), companies);
  QCOMPARE(LoginRows::count(db.connection(), "UTILPASSWORD"), passwords);
}

QS_TEST_GUILESS_MAIN(tst_LoginSequence)
#include "tst_LoginSequence.moc"
