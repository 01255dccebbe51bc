#include <QTest>

#include "AliasSamples.h"
#include "ThrownError.h"
#include "alias/AliasConfig.h"

using namespace qs;

Q_DECLARE_METATYPE(qs::Alias)
Q_DECLARE_METATYPE(QVector<qs::Alias>)

// Parsing, formatting and the in-memory changes of the alias configuration.
class TestAliasConfig : public QObject {
  Q_OBJECT

 private slots:
  void formatsTheDocumentedLayout();
  void roundTrip_data();
  void roundTrip();
  void parseRefusesDamagedText_data();
  void parseRefusesDamagedText();
  void parseAcceptsHandEditedText();
  void findIsExact();
  void replaceKeepsOrder();
  void addRefusesDuplicateName();
  void paramReadsValueAfterFirstEquals();
};

void TestAliasConfig::formatsTheDocumentedLayout() {
  AliasConfig config;
  config.addAlias(mssql(QStringLiteral("QVXGERAL")));
  config.addAlias(Alias{QStringLiteral("B"), QStringLiteral("MSSQL"), {}});
  QCOMPARE(config.format(), QStringLiteral("[QVXGERAL]\n"
                                           "DRIVER=MSSQL\n"
                                           "DATABASE NAME=QVXGERAL\n"
                                           "TDS PACKET SIZE=8192\n"
                                           "SERVER NAME=SRV01\n"
                                           "USER NAME=QVX_ADM\n"
                                           "\n"
                                           "[B]\n"
                                           "DRIVER=MSSQL\n"));
}

void TestAliasConfig::roundTrip_data() {
  QTest::addColumn<QVector<Alias>>("aliases");
  QTest::addRow("empty") << QVector<Alias>{};
  QTest::addRow("central alias") << QVector<Alias>{mssql(QStringLiteral("QVXGERAL"))};
  QTest::addRow("no parameters") << QVector<Alias>{
      Alias{QStringLiteral("X"), QStringLiteral("MSSQL"), {}}};
  QTest::addRow("empty driver and value")
      << QVector<Alias>{Alias{QStringLiteral("X"), QString(), {QStringLiteral("SERVER NAME=")}}};
  QTest::addRow("several in order") << QVector<Alias>{
      mssql(QStringLiteral("ZETA")), mssql(QStringLiteral("ALFA")), mssql(QStringLiteral("MEIO"))};
  QTest::addRow("equals, brackets and blanks in values") << QVector<Alias>{Alias{
      QStringLiteral(" CONTAB 01 "),
      QStringLiteral("MS SQL=2"),
      {QStringLiteral("SERVER NAME=a=b"), QStringLiteral("X=[y]"), QStringLiteral(" K = v ")}}};
  QTest::addRow("accents") << QVector<Alias>{
      mssql(QStringLiteral("CONTABSÃOJOÃO"), QStringLiteral("SERVIDOR-ÇÉ"))};
  QTest::addRow("a parameter called DRIVER") << QVector<Alias>{
      Alias{QStringLiteral("X"), QStringLiteral("MSSQL"), {QStringLiteral("DRIVER=other")}}};
}

void TestAliasConfig::roundTrip() {
  QFETCH(QVector<Alias>, aliases);
  AliasConfig config;
  for (const Alias& a : aliases) config.addAlias(a);
  const QString text = config.format();
  const AliasConfig back = AliasConfig::parse(text);
  QCOMPARE(back.aliases(), aliases);
  QCOMPARE(back.format(), text);
}

void TestAliasConfig::parseRefusesDamagedText_data() {
  QTest::addColumn<QString>("text");
  QTest::addRow("cut in a value") << QStringLiteral("[QVXGERAL]\nDRIVER=MSSQL\nDATABASE NAME=QVX");
  QTest::addRow("cut in a header") << QStringLiteral("[A]\nDRIVER=MSSQL\n\n[QVXGE");
  QTest::addRow("cut before the driver") << QStringLiteral("[A]\nDRIVER=MSSQL\n\n[B]\n");
  QTest::addRow("header without driver") << QStringLiteral("[A]\nDATABASE NAME=A\n");
  QTest::addRow("header then blank") << QStringLiteral("[A]\n\n[B]\nDRIVER=MSSQL\n");
  QTest::addRow("line before any header") << QStringLiteral("DRIVER=MSSQL\n[A]\nDRIVER=MSSQL\n");
  QTest::addRow("empty name") << QStringLiteral("[]\nDRIVER=MSSQL\n");
  QTest::addRow("equals in name") << QStringLiteral("[A=B]\nDRIVER=MSSQL\n");
  QTest::addRow("bracket in name") << QStringLiteral("[A]B]\nDRIVER=MSSQL\n");
  QTest::addRow("unclosed header") << QStringLiteral("[A\nDRIVER=MSSQL\n");
  QTest::addRow("same name twice") << QStringLiteral("[A]\nDRIVER=MSSQL\n\n[A]\nDRIVER=MSSQL\n");
  QTest::addRow("parameter without equals") << QStringLiteral("[A]\nDRIVER=MSSQL\nSERVER NAME\n");
  QTest::addRow("parameter with empty key") << QStringLiteral("[A]\nDRIVER=MSSQL\n=SRV\n");
  QTest::addRow("parameter after blank line")
      << QStringLiteral("[A]\nDRIVER=MSSQL\n\nSERVER NAME=X\n");
  QTest::addRow("stray carriage return") << QStringLiteral("[A]\nDRIVER=MS\rSQL\n");
  QTest::addRow("garbage") << QStringLiteral("\x01\x02 zz\n");
  QTest::addRow("NUL in a value") << QStringLiteral("[A]\nDRIVER=MSSQL\nDATABASE NAME=CONT") +
                                         QChar(0) + "\n";
  QTest::addRow("tab in a name") << QStringLiteral("[CONT\t01]\nDRIVER=MSSQL\n");
  QTest::addRow("C1 control in the driver")
      << QStringLiteral("[A]\nDRIVER=MSSQL") + QChar(0x9b) + "\n";
}

void TestAliasConfig::parseRefusesDamagedText() {
  QFETCH(QString, text);
  QS_VERIFY_THROWS_ERROR(Error::Category::Alias, AliasConfig::parse(text));
}

void TestAliasConfig::parseAcceptsHandEditedText() {
  // CR LF line ends and extra blank lines, as an editor on Windows leaves them.
  const AliasConfig config = AliasConfig::parse(
      QStringLiteral("\r\n[A]\r\nDRIVER=MSSQL\r\nSERVER NAME=S1\r\n\r\n\r\n[B]\r\nDRIVER=X\r\n"));
  QCOMPARE(namesOf(config), (QStringList{"A", "B"}));
  QCOMPARE(config.find(QStringLiteral("A"))->params, QStringList{"SERVER NAME=S1"});
  QCOMPARE(config.find(QStringLiteral("B"))->driver, QStringLiteral("X"));
}

void TestAliasConfig::findIsExact() {
  AliasConfig config;
  config.addAlias(mssql(QStringLiteral("QVXGERAL")));
  config.addAlias(mssql(QStringLiteral("CONTAB")));
  QCOMPARE(config.find(QStringLiteral("CONTAB")), mssql(QStringLiteral("CONTAB")));
  QVERIFY(!config.find(QStringLiteral("contab")));
  QVERIFY(!config.find(QStringLiteral("CONTAB ")));
  QVERIFY(!config.find(QString()));
}

void TestAliasConfig::replaceKeepsOrder() {
  AliasConfig config;
  for (const char* n : {"A", "B", "C"}) config.addAlias(mssql(QString::fromLatin1(n)));

  config.replaceAlias(mssql(QStringLiteral("B"), QStringLiteral("NOVO")));
  QCOMPARE(namesOf(config), (QStringList{"A", "B", "C"}));
  QCOMPARE(config.find(QStringLiteral("B"))->param(QStringLiteral("SERVER NAME")),
           QStringLiteral("NOVO"));
  QCOMPARE(config.find(QStringLiteral("A")), mssql(QStringLiteral("A")));

  config.replaceAlias(mssql(QStringLiteral("D")));
  QCOMPARE(namesOf(config), (QStringList{"A", "B", "C", "D"}));

  config.deleteAlias(QStringLiteral("A"));
  config.deleteAlias(QStringLiteral("missing"));
  QCOMPARE(namesOf(config), (QStringList{"B", "C", "D"}));
}

void TestAliasConfig::addRefusesDuplicateName() {
  AliasConfig config;
  config.addAlias(mssql(QStringLiteral("A")));
  QS_VERIFY_THROWS_ERROR(Error::Category::Alias,
                         config.addAlias(mssql(QStringLiteral("A"), "OTHER")));
  QCOMPARE(config.aliases(), QVector<Alias>{mssql(QStringLiteral("A"))});
}

void TestAliasConfig::paramReadsValueAfterFirstEquals() {
  const Alias a{QStringLiteral("A"),
                QStringLiteral("MSSQL"),
                {QStringLiteral("SERVER NAMES=wrong"), QStringLiteral("SERVER NAME=h=1"),
                 QStringLiteral("SERVER NAME=second")}};
  QCOMPARE(a.param(QStringLiteral("SERVER NAME")), QStringLiteral("h=1"));
  QCOMPARE(a.param(QStringLiteral("USER NAME")), QString());
}

QTEST_GUILESS_MAIN(TestAliasConfig)
#include "tst_AliasConfig.moc"
