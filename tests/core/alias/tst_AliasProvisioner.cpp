/*
 * Runs AliasProvisioner against a real alias file in a temporary folder and checks the outcome
 * through AliasFile and, where nothing may change, through the raw bytes. The flag given to the
 * constructor and the server name given to the call together decide whether the central alias is
 * written. Tests share one folder and one path, so each depends on init() having removed the file
 * the previous one left.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "ThrownError.h"
#include "alias/AliasProvisioner.h"

using namespace qs;

namespace {

// An absent or unreadable file gives the same empty result as an empty one, so the
// before-and-after comparisons below first put at least one alias in the file.
QByteArray bytesOf(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// Its database name differs from its alias name and it has just two parameters, so rewriting it in
// the four-parameter form would show up in a comparison.
const Alias kOther{QStringLiteral("CONTAB"),
                   QStringLiteral("MSSQL"),
                   {QStringLiteral("DATABASE NAME=CONTAB01"), QStringLiteral("SERVER NAME=X")}};

}  // namespace

// The central alias written at start-up, and when it is left alone.
class TestAliasProvisioner : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void centralAliasHasExactlyTheFourParameters();
  void centralAliasReplacesTheOldOneAndKeepsOthers();
  void leavesTheFileAlone_data();
  void leavesTheFileAlone();
  void refusedServerNameWritesNothing();
  void disabledWritesNoAliasAtAll();

 private:
  QTemporaryDir dir_;
  QString path_;
};

// Qt Test calls this before every test function and again before every data row. The result of the
// removal is ignored because the file may not exist yet.
void TestAliasProvisioner::init() {
  QVERIFY(dir_.isValid());
  path_ = dir_.filePath(QStringLiteral("Aliases.cfg"));
  QFile::remove(path_);
}

void TestAliasProvisioner::centralAliasHasExactlyTheFourParameters() {
  AliasProvisioner provisioner(AliasFile(path_), true);
  provisioner.createAliasNameQvxGeral(QStringLiteral("SRV01"));

  const std::optional<Alias> alias = AliasFile(path_).find(QStringLiteral("QVXGERAL"));
  QVERIFY(alias);
  QCOMPARE(alias->driver, QStringLiteral("MSSQL"));
  // QStringList equality depends on order, so this fixes the sequence of the parameters as well as
  // their text.
  QCOMPARE(alias->params, (QStringList{"DATABASE NAME=QVXGERAL", "TDS PACKET SIZE=8192",
                                       "SERVER NAME=SRV01", "USER NAME=QVX_ADM"}));
  QCOMPARE(bytesOf(path_), QByteArray("[QVXGERAL]\nDRIVER=MSSQL\nDATABASE NAME=QVXGERAL\n"
                                      "TDS PACKET SIZE=8192\nSERVER NAME=SRV01\n"
                                      "USER NAME=QVX_ADM\n"));
}

void TestAliasProvisioner::centralAliasReplacesTheOldOneAndKeepsOthers() {
  AliasFile file(path_);
  file.replaceAlias(kOther);
  // The different driver and the extra PASSWORD entry would survive if the old alias were merged
  // with the new one; the whole-alias comparison at the end rules that out.
  file.replaceAlias(Alias{QStringLiteral("QVXGERAL"),
                          QStringLiteral("OLD"),
                          {QStringLiteral("SERVER NAME=OLDSRV"), QStringLiteral("PASSWORD=x")}});

  AliasProvisioner provisioner(file, true);
  provisioner.createAliasNameQvxGeral(QStringLiteral("SRV 02:1433"));
  provisioner.createAliasNameQvxGeral(QStringLiteral("SRV 02:1433"));  // again: still one

  const AliasConfig config = file.read();
  QCOMPARE(config.aliases().size(), 2);
  QCOMPARE(config.aliases()[0], kOther);
  QCOMPARE(config.aliases()[1],
           AliasProvisioner::mssqlAlias(QStringLiteral("QVXGERAL"), QStringLiteral("QVXGERAL"),
                                        QStringLiteral("SRV 02:1433")));
}

void TestAliasProvisioner::leavesTheFileAlone_data() {
  QTest::addColumn<bool>("enabled");
  QTest::addColumn<QString>("serverName");
  // Either a false flag or an empty server name is enough to stop the write; the remaining
  // combination, true with a name, is the one the tests above use.
  QTest::addRow("workstation, no server name") << true << QString();
  QTest::addRow("server build, server name set") << false << QStringLiteral("SRV01");
  QTest::addRow("server build, no server name") << false << QString();
}

void TestAliasProvisioner::leavesTheFileAlone() {
  QFETCH(bool, enabled);
  QFETCH(QString, serverName);

  AliasProvisioner absent(AliasFile(path_), enabled);
  absent.createAliasNameQvxGeral(serverName);
  QVERIFY(!QFile::exists(path_));
  QVERIFY(!QFile::exists(AliasFile(path_).lockPath()));

  AliasFile file(path_);
  file.replaceAlias(kOther);
  // KEPT differs from the SRV01 of the second row, so a write that ignored the flag would change
  // the bytes.
  file.replaceAlias(AliasProvisioner::mssqlAlias("QVXGERAL", "QVXGERAL", "KEPT"));
  const QByteArray before = bytesOf(path_);
  AliasProvisioner provisioner(file, enabled);
  provisioner.createAliasNameQvxGeral(serverName);
  QCOMPARE(bytesOf(path_), before);
}

void TestAliasProvisioner::refusedServerNameWritesNothing() {
  // A server name read from a station file must not be able to add lines.
  AliasFile file(path_);
  file.replaceAlias(kOther);
  const QByteArray before = bytesOf(path_);
  AliasProvisioner provisioner(file, true);
  // Written out unchecked, this value would end the SERVER NAME line after SRV01 and start a
  // second alias, EVIL, with its own DRIVER line.
  QS_VERIFY_THROWS_ERROR(Error::Category::Alias, provisioner.createAliasNameQvxGeral(
                                                     QStringLiteral("SRV01\n[EVIL]\nDRIVER=X")));
  QCOMPARE(bytesOf(path_), before);
}

void TestAliasProvisioner::disabledWritesNoAliasAtAll() {
  AliasProvisioner provisioner(AliasFile(path_), false);
  // All three arguments are filled in, so the false flag is what holds the write back.
  provisioner.createMssqlAlias(QStringLiteral("CONTAB"), QStringLiteral("C1"),
                               QStringLiteral("SRV01"));
  QVERIFY(!QFile::exists(path_));
  QVERIFY(!QFile::exists(AliasFile(path_).lockPath()));
}

QTEST_GUILESS_MAIN(TestAliasProvisioner)
#include "tst_AliasProvisioner.moc"
