// The company's aliases a launch re-creates, read back from the alias file.
#include <QtGlobal>
#ifdef Q_OS_LINUX
#include <sys/inotify.h>
#include <unistd.h>
#endif

#include <QDir>
#include <QTest>

#include "LaunchStation.h"
#include "PgSkip.h"
#include "TestMain.h"
#include "db/CachedQuery.h"
#include "db/Query.h"
#include "schema/CentralTables.h"
#include "schema/CompanyDatabases.h"

using namespace qs;

namespace {

// Every alias a launch of company 1 may write, as an older run left it.
const QStringList kOldAliases{"QVXGESVENDAS",   "CONTAB01",    "FACTURA01",  "SALARIOS01",
                              "TPXSALSTANDARD", "ESPECIF0101", "ESPECIF0201"};

void writeOldAliases(const LaunchStation& s) {
  AliasFile file(s.root.aliasFile());
  for (const QString& name : kOldAliases)
    file.replaceAlias(AliasProvisioner::mssqlAlias(name, "VELHA", "VELHO"));
}

const QStringList kEngines{"sqlite", "postgresql"};

// Counts the files renamed onto `name` in `folder` from now on: every save of
// the alias file is one rename of its temporary file. The kernel keeps the
// events until they are read, and merges one with the last unread when they
// are alike: the creations of the temporary files, each of another name,
// keep the renames apart.
#ifdef Q_OS_LINUX
class RenamesOnto {
 public:
  RenamesOnto(const QString& folder, QString name)
      : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), name_(std::move(name)) {
    if (fd_ >= 0)
      ::inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_CREATE | IN_MOVED_TO);
  }
  ~RenamesOnto() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool isValid() const { return fd_ >= 0; }
  // The renames since the last call.
  int take() {
    int count = 0;
    alignas(inotify_event) char buffer[8192];
    for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;)
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if ((event->mask & IN_MOVED_TO) && event->len && QFile::decodeName(event->name) == name_)
          ++count;
        at += ssize_t(sizeof(inotify_event)) + event->len;
      }
    return count;
  }

 private:
  int fd_;
  QString name_;
};
#endif

}  // namespace

class TestCompanyAliases : public QObject {
  Q_OBJECT

 private slots:
  void launchRecreatesTheCompanysAliases_data();
  void launchRecreatesTheCompanysAliases();
  void anotherProgramsEditsOfTheRowStay_data();
  void anotherProgramsEditsOfTheRowStay();
  void companiesAddedOrDeletedMeanwhile_data();
  void companiesAddedOrDeletedMeanwhile();
  void aStoppedLaunchLeavesTheFileAsItWas_data();
  void aStoppedLaunchLeavesTheFileAsItWas();
  void earlyAliasesOnlyForTheCompanyOfTheirServers_data();
  void earlyAliasesOnlyForTheCompanyOfTheirServers();
  void anAliasNameThatBreaksTheFileIsRefused_data();
  void anAliasNameThatBreaksTheFileIsRefused();
  void aLaunchSavesItsAliasesOnce();
  void theStepAloneTakesTheRowsItIsGiven();
};

void TestCompanyAliases::launchRecreatesTheCompanysAliases_data() {
  QTest::addColumn<QVariantMap>("company");  // columns of company 1
  QTest::addColumn<QString>("gestVendas");   // UTILEMPR.GESTVENDAS of ANA in 1
  QTest::addColumn<QStringList>("aliases");  // the file afterwards
  QTest::addColumn<QVariantMap>("written");  // database-name columns afterwards

  const QVariantMap allNamed{{"BDDESIGNCONTAB", "CONT_2026"},
                             {"BDDESIGNFACTURA", "FACT_2026"},
                             {"BDDESIGNSALARIOS", "SAL_2026"},
                             {"BDDESIGNESPECIF01", "ESP1_2026"},
                             {"BDDESIGNESPECIF02", "ESP2_2026"}};
  const QStringList allNamedAliases{
      "QVXGESVENDAS=QVXGESVENDAS@SRVFACT1",    "CONTAB01=CONT_2026@SRVCONTAB1",
      "FACTURA01=FACT_2026@SRVFACT1",          "SALARIOS01=SAL_2026@SRVSAL1",
      "TPXSALSTANDARD=TPXSALSTANDARD@SRVSAL1", "ESPECIF0101=ESP1_2026@SRVESP1A",
      "ESPECIF0201=ESP2_2026@SRVESP2A"};

  QTest::addRow("empty database names filled from the alias names and written back")
      << QVariantMap{} << "S"
      << QStringList{"QVXGESVENDAS=QVXGESVENDAS@SRVFACT1",    "CONTAB01=CONTAB01@SRVCONTAB1",
                     "FACTURA01=FACTURA01@SRVFACT1",          "SALARIOS01=SALARIOS01@SRVSAL1",
                     "TPXSALSTANDARD=TPXSALSTANDARD@SRVSAL1", "ESPECIF0101=ESPECIF0101@SRVESP1A",
                     "ESPECIF0201=ESPECIF0201@SRVESP2A"}
      << QVariantMap{{"BDDESIGNCONTAB", "CONTAB01"},
                     {"BDDESIGNFACTURA", "FACTURA01"},
                     {"BDDESIGNSALARIOS", "SALARIOS01"},
                     {"BDDESIGNESPECIF01", "ESPECIF0101"},
                     {"BDDESIGNESPECIF02", "ESPECIF0201"}};
  QTest::addRow("database names of their own kept, the row not written")
      << allNamed << "S" << allNamedAliases << allNamed;
  QVariantMap noPayroll = allNamed;
  noPayroll.insert("BDSALARIOS", "");
  noPayroll.insert("BDDESIGNSALARIOS", "");
  QStringList noPayrollAliases = allNamedAliases;
  noPayrollAliases[3] = "SALARIOS01=VELHA@VELHO";
  noPayrollAliases[4] = "TPXSALSTANDARD=VELHA@VELHO";
  QTest::addRow("both payroll columns empty: neither payroll alias touched")
      << noPayroll << "S" << noPayrollAliases << QVariantMap{{"BDDESIGNSALARIOS", ""}};
  // The payroll operation fills the name the standard payroll's condition reads.
  QVariantMap payrollAliasOnly = allNamed;
  payrollAliasOnly.insert("BDDESIGNSALARIOS", "");
  QStringList payrollAliasOnlyAliases = allNamedAliases;
  payrollAliasOnlyAliases[3] = "SALARIOS01=SALARIOS01@SRVSAL1";
  QTest::addRow("payroll alias name only: filled, then the standard payroll too")
      << payrollAliasOnly << "S" << payrollAliasOnlyAliases
      << QVariantMap{{"BDDESIGNSALARIOS", "SALARIOS01"}};
  QVariantMap databaseNameOnly = allNamed;
  databaseNameOnly.insert("BDESPECIF02", "");
  QStringList databaseNameOnlyAliases = allNamedAliases;
  databaseNameOnlyAliases[6] = "ESPECIF0201=VELHA@VELHO";
  QTest::addRow("a database name without an alias name: no alias, no error")
      << databaseNameOnly << "S" << databaseNameOnlyAliases
      << QVariantMap{{"BDDESIGNESPECIF02", "ESP2_2026"}};

  QStringList noSalesDiary = allNamedAliases;
  noSalesDiary[0] = "QVXGESVENDAS=VELHA@VELHO";
  QTest::addRow("GESTVENDAS N: the sales diary's alias untouched")
      << allNamed << "N" << noSalesDiary << allNamed;
  QTest::addRow("GESTVENDAS n is not N") << allNamed << "n" << allNamedAliases << allNamed;
  QTest::addRow("GESTVENDAS empty is not N") << allNamed << "" << allNamedAliases << allNamed;
}

void TestCompanyAliases::launchRecreatesTheCompanysAliases() {
  QFETCH(QVariantMap, company);
  QFETCH(QString, gestVendas);
  QFETCH(QStringList, aliases);
  QFETCH(QVariantMap, written);

  LaunchStation s;
  s.setCompany(1, company);
  s.db.connection().execute(
      "UPDATE UTILEMPR SET GESTVENDAS = :G WHERE UTIL = 'ANA' AND EMPRESA = 1",
      {{"G", gestVendas}});
  writeOldAliases(s);
  s.open();
  s.choose("ANA", 1);
  QVERIFY(s.click("BotContab"));

  QCOMPARE(s.aliases(), aliases);
  for (auto it = written.begin(); it != written.end(); ++it)
    QCOMPARE(s.companyText(1, it.key()), it.value().toString());
  // Every alias written has exactly the four parameters, in their order.
  const AliasConfig file = AliasFile(s.root.aliasFile()).read();
  for (const Alias& alias : file.aliases()) {
    if (alias.param("SERVER NAME") == "VELHO") continue;
    QCOMPARE(alias.driver, QStringLiteral("MSSQL"));
    QCOMPARE(alias.params,
             (QStringList{"DATABASE NAME=" + alias.param("DATABASE NAME"), "TDS PACKET SIZE=8192",
                          "SERVER NAME=" + alias.param("SERVER NAME"), "USER NAME=QVX_ADM"}));
  }
  QVERIFY(s.prompter.events.isEmpty());
  QCOMPARE(s.starter.starts.size(), 1);
}

void TestCompanyAliases::anotherProgramsEditsOfTheRowStay_data() {
  QTest::addColumn<QString>("engine");
  QTest::addColumn<QVariantMap>("meanwhile");  // written to company 1 after start-up
  QTest::addColumn<QVariantMap>("after");      // company 1 after the launch
  QTest::addColumn<QString>("contab");         // the accounting alias afterwards

  const QVariantMap edits{{"NOME", "Alfa mudada por outro programa"},
                          {"TELEFONE", "253 000 111"},
                          {"MTBDCONTAB", "SRVNOVO"}};
  QVariantMap filled = edits;
  filled.insert({{"BDDESIGNCONTAB", "CONTAB01"},
                 {"BDDESIGNFACTURA", "FACTURA01"},
                 {"BDDESIGNSALARIOS", "SALARIOS01"},
                 {"BDDESIGNESPECIF01", "ESPECIF0101"},
                 {"BDDESIGNESPECIF02", "ESPECIF0201"}});
  const QVariantMap otherName{{"BDDESIGNCONTAB", "CONT_OUTRO"}};
  QVariantMap editsAndName = edits;
  editsAndName.insert(otherName);
  QVariantMap otherNameAfter = filled;
  otherNameAfter.insert(otherName);
  for (const QString& engine : kEngines) {
    // The server moved meanwhile is the one the alias names.
    QTest::addRow("%s: names, phone and a server stay, database names filled", qPrintable(engine))
        << engine << edits << filled << "CONTAB01=CONTAB01@SRVNOVO";
    // Filled by another program since start-up: its name stays, and is the
    // one the alias takes.
    QTest::addRow("%s: a database name filled meanwhile stays", qPrintable(engine))
        << engine << editsAndName << otherNameAfter << "CONTAB01=CONT_OUTRO@SRVNOVO";
  }
}

void TestCompanyAliases::anotherProgramsEditsOfTheRowStay() {
  QFETCH(QString, engine);
  QFETCH(QVariantMap, meanwhile);
  QFETCH(QVariantMap, after);
  QFETCH(QString, contab);
  QS_REQUIRE_ENGINE(engine);

  LaunchStation s(engine);
  s.open();
  // Behind the menu's back, on a connection of another program.
  auto other = s.db.openAnother();
  for (auto it = meanwhile.begin(); it != meanwhile.end(); ++it)
    other->execute(QStringLiteral("UPDATE EMPRESAS SET %1 = :V WHERE EMPNRO = 1").arg(it.key()),
                   {{"V", it.value()}});
  s.choose("ANA", 1);
  QVERIFY(s.click("BotContab"));

  for (auto it = after.begin(); it != after.end(); ++it)
    QCOMPARE(s.companyText(1, it.key()), it.value().toString());
  QVERIFY(s.aliases().contains(contab));
  QVERIFY(s.prompter.events.isEmpty());
}

// EMPRESAS changed by another program between start-up and the click: the
// click goes by the table as it is then.
void TestCompanyAliases::companiesAddedOrDeletedMeanwhile_data() {
  QTest::addColumn<QString>("engine");
  QTest::addColumn<int>("company");
  QTest::addColumn<QString>("meanwhile");  // run by the other program
  QTest::addColumn<int>("starts");
  QTest::addColumn<QString>("contab");  // the accounting alias afterwards; empty: none

  for (const QString& engine : kEngines) {
    QTest::addRow("%s: a company added since start-up starts", qPrintable(engine))
        << engine << 99
        << "INSERT INTO EMPRESAS (EMPNRO, NOME, BDCONTAB, BDDESIGNCONTAB, MTBDCONTAB) "
           "VALUES (99, 'Zeta', 'CONTAB99', 'CONT_99', 'SRVNOVO')"
        << 1 << "CONTAB99=CONT_99@SRVNOVO";
    QTest::addRow("%s: a company deleted since start-up is missing", qPrintable(engine))
        << engine << 1 << "DELETE FROM EMPRESAS WHERE EMPNRO = 1" << 0 << "";
  }
}

void TestCompanyAliases::companiesAddedOrDeletedMeanwhile() {
  QFETCH(QString, engine);
  QFETCH(int, company);
  QFETCH(QString, meanwhile);
  QFETCH(int, starts);
  QFETCH(QString, contab);
  QS_REQUIRE_ENGINE(engine);

  LaunchStation s(engine);
  s.open();
  s.db.openAnother()->execute(meanwhile);
  s.choose("ANA", company);
  const std::optional<LaunchResult> result = s.click("BotContab");

  QCOMPARE(s.starter.starts.size(), starts);
  if (starts) {
    QCOMPARE(result, std::optional(LaunchResult::Started));
    QVERIFY2(s.aliases().contains(contab), qPrintable(s.aliases().join('\n')));
    QVERIFY(s.prompter.events.isEmpty());
  } else {
    QCOMPARE(result, std::optional(LaunchResult::Stopped));
    QVERIFY(s.handoverRows().isEmpty());
    QCOMPARE(s.prompter.events,
             (QStringList{"beep", "message: " + Handover::missingCompanyMessage(company)}));
  }
}

void TestCompanyAliases::aStoppedLaunchLeavesTheFileAsItWas_data() {
  QTest::addColumn<bool>("serverBuild");
  QTest::addColumn<int>("company");
  QTest::addColumn<QDate>("day");
  QTest::addColumn<bool>("goOn");
  QTest::addColumn<int>("starts");

  QTest::addRow("stopped at the year question") << false << 1 << QDate(2025, 5, 5) << false << 0;
  QTest::addRow("stopped at a missing company") << false << 99 << QDate(2026, 5, 5) << true << 0;
  QTest::addRow("server build, a completed launch") << true << 1 << QDate(2026, 5, 5) << true << 1;
}

void TestCompanyAliases::aStoppedLaunchLeavesTheFileAsItWas() {
  QFETCH(bool, serverBuild);
  QFETCH(int, company);
  QFETCH(QDate, day);
  QFETCH(bool, goOn);
  QFETCH(int, starts);

  LaunchStation s("sqlite", serverBuild ? Variant::server() : Variant::workstation());
  writeOldAliases(s);
  const QByteArray before = s.aliasFileBytes();
  s.open();
  s.choose("ANA", company);
  s.prompter.answers << goOn << goOn;
  QVERIFY(s.click("BotGraficas", LaunchStation::fields("ANA", day)));
  QVERIFY(s.click("BotContab", LaunchStation::fields("ANA", day)));

  QCOMPARE(s.aliasFileBytes(), before);
  QCOMPARE(s.starter.starts.size(), 2 * starts);
  // No database name was written back either.
  QCOMPARE(s.companyText(1, "BDDESIGNCONTAB"), QString());
}

void TestCompanyAliases::earlyAliasesOnlyForTheCompanyOfTheirServers_data() {
  QTest::addColumn<QVector<int>>("completed");  // companies of completed launches first
  QTest::addColumn<int>("stoppedAt");           // a launch then stopped at the year question
  QTest::addColumn<QStringList>("aliases");     // the file after the graphics click

  const QStringList old{"QVXGESVENDAS=VELHA@VELHO",   "CONTAB01=VELHA@VELHO",
                        "FACTURA01=VELHA@VELHO",      "SALARIOS01=VELHA@VELHO",
                        "TPXSALSTANDARD=VELHA@VELHO", "ESPECIF0101=VELHA@VELHO",
                        "ESPECIF0201=VELHA@VELHO"};
  QTest::addRow("before any completed launch: skipped") << QVector<int>{} << 0 << old;
  QTest::addRow("on the company of the servers: the four company aliases")
      << QVector<int>{1} << 0
      << QStringList{"QVXGESVENDAS=VELHA@VELHO",        "CONTAB01=CONTAB01@SRVCONTAB1",
                     "FACTURA01=FACTURA01@SRVFACT1",    "SALARIOS01=VELHA@VELHO",
                     "TPXSALSTANDARD=VELHA@VELHO",      "ESPECIF0101=ESPECIF0101@SRVESP1A",
                     "ESPECIF0201=ESPECIF0201@SRVESP2A"};
  // Company 2 was found, then the year refused: EMPRESAS stands on 2 while
  // the servers held are still company 1's.
  QTest::addRow("on another company than the servers': skipped") << QVector<int>{1} << 2 << old;
}

void TestCompanyAliases::earlyAliasesOnlyForTheCompanyOfTheirServers() {
  QFETCH(QVector<int>, completed);
  QFETCH(int, stoppedAt);
  QFETCH(QStringList, aliases);

  LaunchStation s;
  s.open();
  for (int company : completed) {
    s.choose("ANA", company);
    QVERIFY(s.click("BotStocks"));
  }
  if (stoppedAt) {
    s.choose("ANA", stoppedAt);
    s.prompter.answers.enqueue(false);
    QVERIFY(s.click("BotStocks", LaunchStation::fields("ANA", QDate(2025, 1, 1))));
  }
  // What the launches wrote is made old again, so the graphics click shows
  // exactly what its early calls write: its own handover step stops at the
  // year question.
  QFile::remove(s.root.aliasFile());
  writeOldAliases(s);
  s.prompter.answers.enqueue(false);
  QVERIFY(s.click("BotGraficas", LaunchStation::fields("ANA", QDate(2025, 1, 1))));

  QCOMPARE(s.aliases(), aliases);
  QCOMPARE(s.starter.starts.size(), completed.size());
}

void TestCompanyAliases::anAliasNameThatBreaksTheFileIsRefused_data() {
  QTest::addColumn<QVariantMap>("company");  // columns of company 1 that differ
  QTest::addColumn<QString>("gestVendas");   // UTILEMPR.GESTVENDAS of ANA in 1
  QTest::addColumn<QString>("column");       // the column the message names
  QTest::addColumn<QString>("shown");        // a part of the message

  // Without the sales diary's alias the accounting alias is the first.
  QTest::addRow("a ] in the alias name") << QVariantMap{{"BDCONTAB", "CONT]01"}} << "N"
                                         << "BDCONTAB"
                                         << "\"CONT]01\"";
  QTest::addRow("a = in the alias name") << QVariantMap{{"BDCONTAB", "CONT=01"}} << "N"
                                         << "BDCONTAB"
                                         << "\"CONT=01\"";
  QTest::addRow("a line break in the alias name") << QVariantMap{{"BDCONTAB", "CONT\n[X]"}} << "N"
                                                  << "BDCONTAB"
                                                  << "\"CONT\\n[X]\"";
  QTest::addRow("a line break in the database name")
      << QVariantMap{{"BDDESIGNCONTAB", "CONT\nX"}} << "N"
      << "BDDESIGNCONTAB"
      << "DATABASE NAME=CONT\\nX";
  QTest::addRow("a line break in the server name")
      << QVariantMap{{"MTBDCONTAB", "SRV\nPASSWORD=x"}} << "N"
      << "MTBDCONTAB"
      << "SRV\\nPASSWORD=x";
  // Refused after others that would change the file: none of them is saved.
  // The sales diary's alias comes first and takes the billing server.
  QTest::addRow("a tab in the billing server: the sales diary's alias")
      << QVariantMap{{"MTBDFACTURA", "SRV\tFACT"}} << "S"
      << "MTBDFACTURA"
      << "SRV\\x09FACT";
  QTest::addRow("a tab in the billing server: the billing alias, after the accounting one")
      << QVariantMap{{"MTBDFACTURA", "SRV\tFACT"}} << "N"
      << "MTBDFACTURA"
      << "SRV\\x09FACT";
  // Without a payroll alias name the standard payroll's is the one refused.
  QTest::addRow("a tab in the payroll server: the standard payroll's alias")
      << QVariantMap{{"BDSALARIOS", ""},
                     {"BDDESIGNSALARIOS", "SAL_2026"},
                     {"MTBDSALARIOS", "SRV\tSAL"}}
      << "S"
      << "MTBDSALARIOS"
      << "SRV\\x09SAL";
  QTest::addRow("a ] in the last alias name") << QVariantMap{{"BDESPECIF02", "ESP]02"}} << "S"
                                              << "BDESPECIF02"
                                              << "\"ESP]02\"";
}

void TestCompanyAliases::anAliasNameThatBreaksTheFileIsRefused() {
  QFETCH(QVariantMap, company);
  QFETCH(QString, gestVendas);
  QFETCH(QString, column);
  QFETCH(QString, shown);

  LaunchStation s;
  // Another server of the company changed since the old aliases were
  // written, so that any alias saved before the refusal shows in the file.
  company.insert("MTBDCONTAB", company.value("MTBDCONTAB", "SRVNOVO"));
  s.setCompany(1, company);
  s.db.connection().execute(
      "UPDATE UTILEMPR SET GESTVENDAS = :G WHERE UTIL = 'ANA' AND EMPRESA = 1",
      {{"G", gestVendas}});
  writeOldAliases(s);
  const QByteArray before = s.aliasFileBytes();
  s.addHandoverRow(LaunchStation::kComputer, "RUI", 2, "FACTURACAO");
  s.open();
  s.choose("ANA", 1);

  QVERIFY(!s.click("BotContab"));
  QCOMPARE(s.prompter.messages.size(), 1);
  const QString message = s.prompter.messages.first();
  QVERIFY2(message.contains(shown) && message.contains(" não é válido"), qPrintable(message));
  // The row to mend: which company, which column.
  QVERIFY2(message.endsWith(" Empresa 1 (Tecidos do Ave, Lda), coluna " + column + "."),
           qPrintable(message));
  // Nothing written: not an alias, not a database name, not the handover
  // row; another module's row stays.
  QCOMPARE(s.aliasFileBytes(), before);
  for (const CompanyDatabase& database : kCompanyDatabases) {
    const QString databaseColumn = QString::fromLatin1(database.databaseColumn);
    QCOMPARE(s.companyText(1, databaseColumn), company.value(databaseColumn).toString());
  }
  QCOMPARE(s.handoverRows(), QStringList{"PC-TESTE|RUI|2|FACTURACAO|2025|2025-06-01 00:00|VELHA"});
  QVERIFY(s.starter.starts.isEmpty());
  // Nor the servers a later graphics click would take: with the row mended,
  // that click's early aliases (from the company as the refused click found
  // it) do not run, and its own launch stops at the year question.
  s.setCompany(1, {{"BDCONTAB", "CONTAB01"},
                   {"BDDESIGNCONTAB", "CONT_2026"},
                   {"BDFACTURA", "FACTURA01"},
                   {"BDESPECIF01", "ESPECIF0101"},
                   {"BDESPECIF02", "ESPECIF0201"},
                   {"MTBDFACTURA", "SRVFACT1"},
                   {"MTBDSALARIOS", "SRVSAL1"}});
  s.prompter.answers.enqueue(false);
  QVERIFY(s.click("BotGraficas", LaunchStation::fields("ANA", QDate(2025, 1, 1))));
  QCOMPARE(s.prompter.messages.size(), 1);
  QCOMPARE(s.prompter.events.last(), "question: " + Handover::otherYearQuestion());
  QCOMPARE(s.aliasFileBytes(), before);
}

// The seven aliases of a launch, and the early four of a graphics module,
// each reach the file in one save; a launch that changes none saves nothing.
void TestCompanyAliases::aLaunchSavesItsAliasesOnce() {
#ifndef Q_OS_LINUX
  QSKIP("the saves are counted with Linux's inotify");
#else
  LaunchStation s;
  writeOldAliases(s);
  s.open();
  s.choose("ANA", 1);
  RenamesOnto saves(QFileInfo(s.root.aliasFile()).absolutePath(),
                    QFileInfo(s.root.aliasFile()).fileName());
  QVERIFY(saves.isValid());

  QVERIFY(s.click("BotContab"));
  QCOMPARE(s.aliases().filter("@VELHO").size(), 0);
  QCOMPARE(saves.take(), 1);
  QVERIFY(s.click("BotContab"));
  QCOMPARE(saves.take(), 0);

  // Old again: the graphics click's early aliases save four at once, then
  // its launch the three left.
  QFile::remove(s.root.aliasFile());
  writeOldAliases(s);
  saves.take();
  QVERIFY(s.click("BotGraficas"));
  QCOMPARE(s.aliases().filter("@VELHO").size(), 0);
  QCOMPARE(saves.take(), 2);
  QCOMPARE(s.starter.starts.size(), 3);
#endif
}

// The aliases without the rest of a launch: they are worked out from the
// rows handed in, not from what the database holds, and an empty database
// name is filled in the database row that the company's record was read
// from, and in the record handed back.
void TestCompanyAliases::theStepAloneTakesTheRowsItIsGiven() {
  LaunchStation s;
  Query stored(s.db.connection(), "SELECT * FROM EMPRESAS WHERE EMPNRO = 1", &central::empresas());
  stored.open();
  Record company = stored.currentRecord();
  // Unlike the database's row: another accounting server, no billing alias.
  company.setValue("MTBDCONTAB", "SRVDADO");
  company.setValue("BDFACTURA", "");
  const Record noSalesDiary({"EMPRESA", "GESTVENDAS"}, {1, "N"});
  CompanyAliases aliases(s.provisioner, s.db.connection());

  const CompanyAliases::Plan plan = aliases.launchPlan(company, noSalesDiary);
  QCOMPARE(plan.aliases.size(), 5);
  QCOMPARE(plan.aliases.first().param("SERVER NAME"), QStringLiteral("SRVDADO"));
  QVERIFY(!QFile::exists(s.root.aliasFile()));  // nothing written yet
  const Record written = aliases.write(plan);
  QCOMPARE(s.aliases(),
           (QStringList{"CONTAB01=CONTAB01@SRVDADO", "SALARIOS01=SALARIOS01@SRVSAL1",
                        "TPXSALSTANDARD=TPXSALSTANDARD@SRVSAL1", "ESPECIF0101=ESPECIF0101@SRVESP1A",
                        "ESPECIF0201=ESPECIF0201@SRVESP2A"}));
  QCOMPARE(written.text("BDDESIGNCONTAB"), QStringLiteral("CONTAB01"));
  QCOMPARE(s.companyText(1, "BDDESIGNCONTAB"), QStringLiteral("CONTAB01"));
  QCOMPARE(s.companyText(1, "BDDESIGNFACTURA"), QString());  // no alias, no fill
  QCOMPARE(s.companyText(1, "MTBDCONTAB"), QStringLiteral("SRVCONTAB1"));

  // The early four on the servers handed in.
  CompanyAliases::ServerNames servers = aliases.serversOf(written);
  servers[size_t(CompanyAliases::Server::Accounting)] = "SRVOUTRO";
  aliases.write(aliases.earlyPlan(written, servers));
  QCOMPARE(s.aliases().first(), QStringLiteral("CONTAB01=CONTAB01@SRVOUTRO"));
  QCOMPARE(s.aliases().size(), 5);
}

QS_TEST_GUILESS_MAIN(TestCompanyAliases)
#include "tst_CompanyAliases.moc"
