// The host and port of the SERVER NAME setting, as both server engines read it.
#include <QTest>

#include "db/DbError.h"
#include "db/ServerAddress.h"

using namespace qs;

class tst_ServerAddress : public QObject {
  Q_OBJECT

 private slots:
  void split_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("separators");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");  // 0: none given, -1: refused
    QTest::addRow("host alone") << "SRV01"
                                << ":"
                                << "SRV01" << 0;
    QTest::addRow("host:port") << "db.local:5433"
                               << ":"
                               << "db.local" << 5433;
    QTest::addRow("the last separator") << "fe80::1:5433"
                                        << ":"
                                        << "fe80::1" << 5433;
    QTest::addRow("comma where it separates") << "10.0.0.5, 14330 "
                                              << ",:"
                                              << "10.0.0.5" << 14330;
    QTest::addRow("comma where it does not") << "a,b"
                                             << ":"
                                             << "a,b" << 0;
    QTest::addRow("separator first: part of the host") << ":5432"
                                                       << ":"
                                                       << ":5432" << 0;
    QTest::addRow("empty port") << "SRV01:"
                                << ":"
                                << "SRV01" << -1;
    QTest::addRow("port 0") << "SRV01:0"
                            << ":"
                            << "SRV01" << -1;
    QTest::addRow("port 65536") << "SRV01:65536"
                                << ":"
                                << "SRV01" << -1;
    QTest::addRow("port 65535") << "SRV01:65535"
                                << ":"
                                << "SRV01" << 65535;
    QTest::addRow("not a number") << "SRV01:abc"
                                  << ":"
                                  << "SRV01" << -1;
  }

  void split() {
    QFETCH(QString, name);
    QFETCH(QString, separators);
    QFETCH(QString, host);
    QFETCH(int, port);
    const ServerAddress address = ServerAddress::split(name, separators);
    QCOMPARE(address.host, host);
    if (port >= 0) {
      QCOMPARE(address.portNumber(), port);
      return;
    }
    try {
      address.portNumber();
      QFAIL("no error");
    } catch (const DbError& e) {
      QCOMPARE(e.text(), "Porta inválida no nome do servidor: " + name);
    }
  }
};

QTEST_GUILESS_MAIN(tst_ServerAddress)
#include "tst_ServerAddress.moc"
