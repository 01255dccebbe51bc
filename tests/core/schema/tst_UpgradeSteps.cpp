// The upgrade steps as data: which sets each step runs, their texts on SQL
// Server (checked text for text), the version arithmetic and comparison.
#include <QTest>

#include "db/Engine.h"
#include "platform/Error.h"
#include "schema/SchemaModule.h"
#include "schema/SchemaVersion.h"
#include "schema/UpgradeStep.h"

using namespace qs;

namespace {

// Begins with a blank because it is appended directly to a column type. Only the SQL Server texts
// carry it; otherEnginesHaveNoCollation() checks the others.
const QString C = QStringLiteral(" COLLATE SQL_Latin1_General_CP1_CI_AS");
// Every added column that allows NULL says so, whatever the server's default.
const QString N = QStringLiteral(" NULL");

// Searches the steps in order and returns a pointer into the list behind UpgradeStep::all(), so
// that list has to outlive the call. An unknown name gives nullptr, which sqlServerTexts() turns
// into a readable failure.
const StatementSet* findSet(const QString& name) {
  for (const UpgradeStep& step : UpgradeStep::all())
    for (const StatementSet& set : step.sets)
      if (set.name == name) return &set;
  return nullptr;
}

// Builds the expected ALTER TABLE lines, one for each column in the order given. HINTPOS with
// "varchar(30)" becomes "ALTER TABLE UTILEMPR ADD HINTPOS varchar(30)", then the collation, then "
// NULL".
QStringList adds(const QString& table, const QList<std::pair<QString, QString>>& columns) {
  QStringList lines;
  for (const auto& [column, type] : columns) {
    QString line = "ALTER TABLE " + table + " ADD " + column + " " + type;
    // Case is ignored because the steps write both "varchar" and "VARCHAR". The type itself goes
    // into the line as given, since the texts are compared exactly.
    if (type.startsWith("varchar", Qt::CaseInsensitive)) line += C;
    lines << line + N;
  }
  return lines;
}

// The order matters here: the expected TOP columns and the LEFT and TOP updates are generated from
// it, and statements are compared by position.
const QStringList kEighteen{
    "MODULOBASE", "FACTURACAO",   "STOCKS",       "ENCOMENDAS",   "CCORRENTES",   "CONTAB",
    "SALARIOS",   "ESPECIFICO01", "ESPECIFICO02", "ESPECIFICO03", "ESPECIFICO04", "IMOBILIZADO",
    "REPORT",     "CONFEX",       "CORTANTES",    "GESTVENDAS",   "ESTAMPARIAS",  "MANUTPREV"};

}  // namespace

// Nothing here opens a database. The steps are turned into text for an engine made by name, and
// the version functions work on plain strings, so SQL Server's statements can be checked without a
// server.
class TestUpgradeSteps : public QObject {
  Q_OBJECT

 private slots:
  void stepsRunTheirSetsInOrder_data();
  void stepsRunTheirSetsInOrder();
  void sqlServerTexts_data();
  void sqlServerTexts();
  void testActualVersaoTexts_data();
  void testActualVersaoTexts();
  void otherEnginesHaveNoCollation();
  void minorNumber_data();
  void minorNumber();
  void versionIsGreater_data();
  void versionIsGreater();
};

// Version and step share their number, while the set names are one ahead: step 4 is 01.004 and
// runs the sets ending in 005. Steps 1, 5 and 9 only add columns and have no UP set.
void TestUpgradeSteps::stepsRunTheirSetsInOrder_data() {
  QTest::addColumn<int>("step");
  QTest::addColumn<QString>("version");
  QTest::addColumn<QStringList>("sets");
  QTest::addRow("1") << 1 << "01.001" << QStringList{"TABELAS_VERSAO_002"};
  QTest::addRow("2") << 2 << "01.002" << QStringList{"TABELAS_VERSAO_003", "UP_VERSAO_003"};
  QTest::addRow("3") << 3 << "01.003" << QStringList{"TABELAS_VERSAO_004", "UP_VERSAO_004"};
  QTest::addRow("4") << 4 << "01.004" << QStringList{"TABELAS_VERSAO_005", "UP_VERSAO_005"};
  QTest::addRow("5") << 5 << "01.005" << QStringList{"TABELAS_VERSAO_006"};
  QTest::addRow("6") << 6 << "01.006" << QStringList{"TABELAS_VERSAO_007", "UP_VERSAO_007"};
  QTest::addRow("7") << 7 << "01.007" << QStringList{"TABELAS_VERSAO_008", "UP_VERSAO_008"};
  QTest::addRow("8") << 8 << "01.008" << QStringList{"TABELAS_VERSAO_009", "UP_VERSAO_009"};
  QTest::addRow("9") << 9 << "01.009" << QStringList{"TABELAS_VERSAO_010"};
}

void TestUpgradeSteps::stepsRunTheirSetsInOrder() {
  QFETCH(int, step);
  QFETCH(QString, version);
  QFETCH(QStringList, sets);
  // A new step has to change this number, the rows above and the find(10) check below together.
  QCOMPARE(UpgradeStep::all().size(), 9);
  const UpgradeStep* found = UpgradeStep::find(step);
  QVERIFY(found);
  QCOMPARE(found->number, step);
  // The version follows from the step number, so step 4 must give "01.004", the text that ends up
  // in ACTUAL_VERSAO.
  QCOMPARE(found->version(), version);
  QStringList names;
  for (const StatementSet& set : found->sets) names << set.name;
  // Compared as a list because the order counts: the TABELAS set has to add the columns before the
  // UP set can fill them.
  QCOMPARE(names, sets);
  // Only the server-name update takes a parameter.
  for (const StatementSet& set : found->sets)
    QCOMPARE(set.hasParameter(), set.name == QLatin1String("UP_VERSAO_008"));
  // The steps are numbered 1 to 9. Outside that range find() returns null, which the caller has to
  // check for.
  QVERIFY(!UpgradeStep::find(0));
  QVERIFY(!UpgradeStep::find(10));
}

// Regular sets are generated with adds(); those that touch two tables or end differently are
// written out. The mix of "integer", "INT" and "int", and of blanks around "=", belongs to the
// expected texts.
void TestUpgradeSteps::sqlServerTexts_data() {
  QTest::addColumn<QString>("set");
  QTest::addColumn<QStringList>("lines");

  const QString U = "UTILEMPR";
  // There is no TOPGESTVENDAS yet: the TOP columns of all eighteen words come together in the next
  // step.
  QTest::addRow("TABELAS_VERSAO_002") << "TABELAS_VERSAO_002"
                                      << adds(U, {{"LEFTGESTVENDAS", "integer"},
                                                  {"HINTGESTVENDAS", "varchar(30)"},
                                                  {"GESTVENDAS", "varchar(1)"}});

  // Comes to 25 statements: these six, one TOP column for each of the eighteen words, and
  // MINI_MENU at the end.
  QList<std::pair<QString, QString>> v003{
      {"LEFTESTAMPARIAS", "INT"}, {"HINTESTAMPARIAS", "VARCHAR(30)"}, {"ESTAMPARIAS", "VARCHAR(1)"},
      {"LEFTMANUTPREV", "INT"},   {"HINTMANUTPREV", "VARCHAR(30)"},   {"MANUTPREV", "VARCHAR(1)"}};
  for (const QString& word : kEighteen)
    v003.append(std::make_pair("TOP" + word, QStringLiteral("INT")));
  v003.append(std::make_pair(QStringLiteral("MINI_MENU"), QStringLiteral("VARCHAR(1)")));
  QTest::addRow("TABELAS_VERSAO_003") << "TABELAS_VERSAO_003" << adds(U, v003);

  QStringList up003;
  // Has no WHERE clause because NULL + 4 stays NULL, so rows without a position need no special
  // case. With the TOP updates and the four flags the set has 18 + 18 + 4 = 40 statements.
  for (const QString& word : kEighteen)
    up003 << "UPDATE UTILEMPR SET LEFT" + word + " = LEFT" + word + "+4";
  for (const QString& word : kEighteen) up003 << "UPDATE UTILEMPR SET TOP" + word + " = 25";
  up003 << "UPDATE UTILEMPR SET GESTVENDAS = 'N'"
        << "UPDATE UTILEMPR SET ESTAMPARIAS = 'N'"
        << "UPDATE UTILEMPR SET MANUTPREV = 'N'"
        << "UPDATE UTILEMPR SET MINI_MENU = 'N'";
  // Checks one generated line against a literal, so a slip in the string building is not mistaken
  // for an error in the step.
  QCOMPARE(up003.first(), QStringLiteral("UPDATE UTILEMPR SET LEFTMODULOBASE = LEFTMODULOBASE+4"));
  QTest::addRow("UP_VERSAO_003") << "UP_VERSAO_003" << up003;

  QTest::addRow("TABELAS_VERSAO_004")
      << "TABELAS_VERSAO_004"
      << QStringList{"ALTER TABLE EMPRESAS ADD GESVENDAS VARCHAR(1)" + C + N};
  QTest::addRow("UP_VERSAO_004") << "UP_VERSAO_004"
                                 << QStringList{"UPDATE EMPRESAS SET GESVENDAS='N'"};
  QTest::addRow("TABELAS_VERSAO_005") << "TABELAS_VERSAO_005"
                                      << adds(U, {{"LEFTPOS", "integer"},
                                                  {"HINTPOS", "varchar(30)"},
                                                  {"POS", "varchar(1)"},
                                                  {"TOPPOS", "INT"}});
  QTest::addRow("UP_VERSAO_005") << "UP_VERSAO_005"
                                 << QStringList{"UPDATE UTILEMPR SET LEFTPOS = 4",
                                                "UPDATE UTILEMPR SET HINTPOS = ''",
                                                "UPDATE UTILEMPR SET TOPPOS = 25",
                                                "UPDATE UTILEMPR SET POS = 'N'"};
  // No update follows this set, so existing rows keep NULL in all four columns.
  QTest::addRow("TABELAS_VERSAO_006") << "TABELAS_VERSAO_006"
                                      << adds(U, {{"LEFTGRAFICAS", "integer"},
                                                  {"HINTGRAFICAS", "varchar(30)"},
                                                  {"GRAFICAS", "varchar(1)"},
                                                  {"TOPGRAFICAS", "INT"}});
  QTest::addRow("TABELAS_VERSAO_007")
      << "TABELAS_VERSAO_007"
      << QStringList{"ALTER TABLE UTILEMPR ADD COPIAS varchar(1)" + C + N,
                     "ALTER TABLE UTILEMPR ADD PATHCOPIAS varchar(50)" + C + N,
                     "ALTER TABLE EMPRESAS ADD SERVERNAME varchar(20)" + C + N};
  // Eight updates on two tables. Those on EMPRESAS replace whatever design names the companies
  // had, as no condition limits them.
  QTest::addRow("UP_VERSAO_007") << "UP_VERSAO_007"
                                 << QStringList{"UPDATE UTILEMPR SET COPIAS = 'N'",
                                                "UPDATE UTILEMPR SET PATHCOPIAS = ''",
                                                "UPDATE EMPRESAS SET SERVERNAME = 'SERVIDOR'",
                                                "UPDATE EMPRESAS SET BDDESIGNCONTAB = ''",
                                                "UPDATE EMPRESAS SET BDDESIGNFACTURA = ''",
                                                "UPDATE EMPRESAS SET BDDESIGNSALARIOS = ''",
                                                "UPDATE EMPRESAS SET BDDESIGNESPECIF01 = ''",
                                                "UPDATE EMPRESAS SET BDDESIGNESPECIF02 = ''"};
  // This width of 26 is the limit a longer server name has to be cut to before the update below.
  QTest::addRow("TABELAS_VERSAO_008")
      << "TABELAS_VERSAO_008"
      << QStringList{"ALTER TABLE UTILEMPR ADD SERVERNAME varchar(26)" + C + N};
  // The value stays a named parameter in the text and is bound when the set runs, so a quote in a
  // server name cannot break the statement.
  QTest::addRow("UP_VERSAO_008") << "UP_VERSAO_008"
                                 << QStringList{"UPDATE UTILEMPR SET SERVERNAME=:WServer"};
  QTest::addRow("TABELAS_VERSAO_009") << "TABELAS_VERSAO_009"
                                      << adds(U, {{"LEFTDISPLAYS", "integer"},
                                                  {"HINTDISPLAYS", "varchar(30)"},
                                                  {"DISPLAYS", "varchar(1)"},
                                                  {"TOPDISPLAYS", "integer"}});
  QTest::addRow("UP_VERSAO_009") << "UP_VERSAO_009"
                                 << QStringList{"UPDATE UTILEMPR SET LEFTDISPLAYS = 8",
                                                "UPDATE UTILEMPR SET TOPDISPLAYS = 25",
                                                "UPDATE UTILEMPR SET DISPLAYS = 'N'",
                                                "UPDATE UTILEMPR SET HINTDISPLAYS = ''"};
  // The default fills existing rows as the column is added, which is why step 9 needs no UP set.
  // adds() cannot build this line, as it ends every column with " NULL".
  QTest::addRow("TABELAS_VERSAO_010")
      << "TABELAS_VERSAO_010"
      << QStringList{"ALTER TABLE UTILEMPR ADD CACHECOIS varchar(1)" + C + " NOT NULL DEFAULT 'N'",
                     "ALTER TABLE UTILEMPR ADD LEFTCACHECOIS int" + N,
                     "ALTER TABLE UTILEMPR ADD TOPCACHECOIS int" + N,
                     "ALTER TABLE UTILEMPR ADD HINTCACHECOIS varchar(30)" + C + N};
}

void TestUpgradeSteps::sqlServerTexts() {
  QFETCH(QString, set);
  QFETCH(QStringList, lines);
  const auto sqlserver = makeEngine("sqlserver");
  // Checked before use, so a misspelt or missing set fails with its name instead of a crash.
  const StatementSet* found = findSet(set);
  QVERIFY2(found, qPrintable(set));
  QCOMPARE(found->statements(*sqlserver), lines);
  // One batch, one statement a line.
  QCOMPARE(found->batch(*sqlserver), lines.join('\n'));
}

void TestUpgradeSteps::testActualVersaoTexts_data() {
  QTest::addColumn<QString>("engine");
  QTest::addColumn<QString>("text");
  // Shared by the three engines. Test and insert are one statement, and the condition looks at
  // company and program only, so a second start adds nothing and a row with a later version stays
  // as it is.
  const QString insert =
      "INSERT INTO ACTUAL_VERSAO (EMPRESA, PROGRAMA, VERSAO, DATULTACT) "
      "SELECT 9999, 'MENUGER', '01.000', NULL WHERE NOT EXISTS "
      "(SELECT * FROM ACTUAL_VERSAO WHERE EMPRESA=9999 AND PROGRAMA='MENUGER')";
  // SQL Server's IF governs just the one statement after it, the CREATE TABLE. The INSERT on the
  // next line therefore runs whether or not the table was there.
  QTest::addRow("sqlserver")
      << "sqlserver"
      << "if not exists (select * from dbo.sysobjects where id = "
         "object_id(N'[dbo].[ACTUAL_VERSAO]') "
         "and OBJECTPROPERTY(id, N'IsUserTable') = 1)\n"
         "CREATE TABLE [dbo].[ACTUAL_VERSAO] (EMPRESA int NULL, PROGRAMA varchar(10)" +
             C + " NULL, VERSAO varchar(6)" + C + " NULL, DATULTACT datetime NULL) ON [PRIMARY]\n" +
             insert;
  // Here the CREATE TABLE carries its own existence test and a semicolon separates the two
  // statements. Apart from the type of DATULTACT the text is the same as for SQLite.
  QTest::addRow("postgresql") << "postgresql"
                              << "CREATE TABLE IF NOT EXISTS ACTUAL_VERSAO (EMPRESA integer NULL, "
                                 "PROGRAMA varchar(10) NULL, VERSAO varchar(6) NULL, DATULTACT "
                                 "timestamp NULL);\n" +
                                     insert;
  QTest::addRow("sqlite") << "sqlite"
                          << "CREATE TABLE IF NOT EXISTS ACTUAL_VERSAO (EMPRESA integer NULL, "
                             "PROGRAMA varchar(10) NULL, VERSAO varchar(6) NULL, DATULTACT "
                             "datetime NULL);\n" +
                                 insert;
}

void TestUpgradeSteps::testActualVersaoTexts() {
  QFETCH(QString, engine);
  QFETCH(QString, text);
  QCOMPARE(SchemaModule::testActualVersaoBatch(*makeEngine(engine)), text);
}

// The collation name is known to SQL Server alone; in a statement for SQLite or PostgreSQL it
// would make the whole step fail.
void TestUpgradeSteps::otherEnginesHaveNoCollation() {
  for (const char* name : {"sqlite", "postgresql"}) {
    const auto engine = makeEngine(name);
    for (const UpgradeStep& step : UpgradeStep::all())
      for (const StatementSet& set : step.sets)
        for (const QString& statement : set.statements(*engine))
          QVERIFY2(!statement.contains("COLLATE"), qPrintable(statement));
    // The first statement of the set adds CACHECOIS. Its ending is checked as well, so leaving out
    // the collation must not take NOT NULL or the default with it.
    const QString cachecois = findSet("TABELAS_VERSAO_010")->statements(*engine).first();
    QVERIFY2(cachecois.endsWith("CACHECOIS varchar(1) NOT NULL DEFAULT 'N'"),
             qPrintable(cachecois));
  }
}

// The first three characters are skipped, the next three must be ASCII digits, and anything after
// them is ignored.
void TestUpgradeSteps::minorNumber_data() {
  QTest::addColumn<QString>("version");
  QTest::addColumn<int>("minor");  // -1: conversion error
  QTest::addRow("first") << "01.000" << 0;
  QTest::addRow("menu") << "01.009" << 9;
  QTest::addRow("other major") << "00.005" << 5;
  QTest::addRow("first three ignored") << "xy#123" << 123;
  // Only "007" is read, giving 7; the four digits after it do not count.
  QTest::addRow("longer text") << "01.0071234" << 7;
  QTest::addRow("letter") << "01.0a5" << -1;
  QTest::addRow("blank") << "01. 05" << -1;
  // An ordinary integer conversion would accept "-05" as -5, so each of the three characters has
  // to be tested as a digit.
  QTest::addRow("sign") << "01.-05" << -1;
  QTest::addRow("short") << "01.00" << -1;
  QTest::addRow("empty") << "" << -1;
  // U+0665 is the Arabic-Indic digit five. Unicode classes it as a digit, so a test that goes by
  // that class would let it through.
  QTest::addRow("non-ASCII digit") << QString::fromUtf8("01.00\u0665") << -1;
}

void TestUpgradeSteps::minorNumber() {
  QFETCH(QString, version);
  QFETCH(int, minor);
  if (minor < 0) {
    try {
      SchemaVersion::minorNumber(version);
      // Reached only when the call above did not throw.
      QFAIL("no conversion error");
    } catch (const Error& e) {
      QCOMPARE(e.category(), Error::Category::Schema);
      // The message must quote the version exactly as stored, which lets the user see a blank or
      // an empty text too.
      QVERIFY2(e.text().contains('"' + version + '"'), qPrintable(e.text()));
    }
  } else {
    QCOMPARE(SchemaVersion::minorNumber(version), minor);
    // Tested up to 9 only, because the expected text adds a single digit to "01.00". The major is
    // 01 whatever was read: "00.005" gives 5, and 5 gives "01.005".
    if (minor <= 9) QCOMPARE(SchemaVersion::forMinor(minor), "01.00" + QString::number(minor));
  }
}

// Versions are compared as texts, character by character, and not as numbers. The first difference
// decides, and if there is none the longer text is the greater.
void TestUpgradeSteps::versionIsGreater_data() {
  QTest::addColumn<QString>("left");
  QTest::addColumn<QString>("right");
  QTest::addColumn<bool>("greater");
  QTest::addRow("older minor") << "01.009"
                               << "01.008" << true;
  QTest::addRow("first") << "01.009"
                         << "01.000" << true;
  QTest::addRow("equal") << "01.009"
                         << "01.009" << false;
  QTest::addRow("newer minor") << "01.009"
                               << "01.010" << false;
  QTest::addRow("newer major") << "01.009"
                               << "02.000" << false;
  // The second character decides, '1' against '0', so the higher minor number 012 is never looked
  // at.
  QTest::addRow("older major") << "01.009"
                               << "00.012" << true;
  QTest::addRow("older major, same minor") << "01.009"
                                           << "00.009" << true;
  // An empty text is what a NULL version reads as, so such a database counts as older.
  QTest::addRow("empty") << "01.009"
                         << "" << true;
  QTest::addRow("prefix is smaller") << "01.009"
                                     << "01.00" << true;
  QTest::addRow("longer is greater") << "01.009"
                                     << "01.0090" << false;
  // '0' is code 48 and 'a' is code 97, so any text that starts with a letter is greater than a
  // version.
  QTest::addRow("character codes, not case") << "01.009"
                                             << "a" << false;
  // 'a' (97) comes after 'B' (66) by code; a comparison that ignored case or followed the language
  // would give the opposite answer.
  QTest::addRow("lower case after digits") << "a"
                                           << "B" << true;
}

void TestUpgradeSteps::versionIsGreater() {
  QFETCH(QString, left);
  QFETCH(QString, right);
  QFETCH(bool, greater);
  // The qs:: is required: inside the class the plain name finds the test slot, which takes no
  // arguments, and hides the function under test.
  QCOMPARE(qs::versionIsGreater(left, right), greater);
}

QTEST_GUILESS_MAIN(TestUpgradeSteps)
#include "tst_UpgradeSteps.moc"
