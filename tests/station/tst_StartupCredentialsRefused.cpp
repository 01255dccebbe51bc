#include <sys/stat.h>

#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include "StartupStation.h"
#include "db/DbError.h"

using namespace qs;

// Start-up when the credential library refused its file, so that both of its
// strings are empty: the server's refusal of a login without credentials
// says nothing of the file, so the message must. A program of its own: the
// credential library reads its strings once per run.
class StartupCredentialsRefusedTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(home_.isValid());
    path_ = home_.filePath(QStringLiteral("credentials"));
    QFile file(path_);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("user=secret_user_x\npassword=secret_pass_y\n");
    file.close();
    // Anyone may write it: a stranger could put his own server's login there.
    QCOMPARE(::chmod(QFile::encodeName(path_).constData(), 0602), 0);
    qunsetenv("QUILLETSOFT_DB_USER");
    qunsetenv("QUILLETSOFT_DB_PASSWORD");
    qputenv("QUILLETSOFT_CREDENTIALS_FILE", QFile::encodeName(path_));
  }

  void messageSaysWhyThereAreNoCredentials() {
    // A server that refuses at once: a port on which nothing listens.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    const quint16 port = server.serverPort();
    server.close();

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    StartupStation station(dir.path(), Variant::workstation());
    station.writeStationFiles("PC01\r\n", "P\r\n");
    station.writeEngine(QStringLiteral("sqlserver"));
    station.writeCentralAlias({"DATABASE NAME=QVXGERAL", "TDS PACKET SIZE=8192",
                               QStringLiteral("SERVER NAME=127.0.0.1,%1").arg(port),
                               "USER NAME=QVX_ADM"});
    try {
      station.startup.run();
      QFAIL("start-up went on without credentials");
    } catch (const DbError& e) {
      QCOMPARE(e.category(), DbError::Category::Connection);
      const QString text = e.text();
      QVERIFY2(text.startsWith(QStringLiteral(
                   "Não há utilizador nem palavra-passe para a base de dados central: ")),
               qPrintable(text));
      QVERIFY2(text.contains(path_), qPrintable(text));
      QVERIFY2(text.contains(QStringLiteral("grupo ou por outros")), qPrintable(text));
      QVERIFY(!text.contains(QStringLiteral("secret")));
      // The server's own words follow.
      QVERIFY2(text.count(QLatin1Char('\n')) >= 2, qPrintable(text));
    }
    QCOMPARE(station.startup.connection(), nullptr);
  }

 private:
  QTemporaryDir home_;
  QString path_;
};

QTEST_GUILESS_MAIN(StartupCredentialsRefusedTest)
#include "tst_StartupCredentialsRefused.moc"
