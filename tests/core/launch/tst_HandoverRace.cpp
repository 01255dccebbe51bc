// Two menus of one computer clicking the same module at the same moment,
// each a process of its own (launch_writer), on SQLite and PostgreSQL: after
// every round the computer has one handover row for the key, all of it
// written by one of the two, and one installed-version row for the module.
#include <QProcess>
#include <QTest>
#include <chrono>

#include "LaunchStation.h"
#include "PgSkip.h"
#include "db/Query.h"

using namespace qs;

namespace {

constexpr int kRounds = 50;

struct Writer {
  const char* user;
  int company;
  const char* day;
  const char* password;
  // Its handover row as LaunchStation::handoverRows() shows it.
  QString row() const {
    return QStringLiteral("PC-TESTE|%1|%2|CONTAB|2026|%3 00:00|%4")
        .arg(QLatin1String(user))
        .arg(company)
        .arg(QLatin1String(day), QLatin1String(password));
  }
};

const Writer kWriters[] = {{"ANA", 1, "2026-12-01", "SEGREDO1"},
                           {"RUI", 2, "2026-12-02", "SEGREDO2"}};

// The writer's answer to one "go": "done" or "error: ...".
QString answer(QProcess& process) {
  while (!process.canReadLine())
    if (!process.waitForReadyRead(30000))
      return QStringLiteral("error: no answer (") +
             QString::fromLocal8Bit(process.readAllStandardError()) + ')';
  return QString::fromUtf8(process.readLine()).trimmed();
}

}  // namespace

class TestHandoverRace : public QObject {
  Q_OBJECT

 private slots:
  void twoMenusOfOneComputerLeaveOneRowEach_data();
  void twoMenusOfOneComputerLeaveOneRowEach();
};

void TestHandoverRace::twoMenusOfOneComputerLeaveOneRowEach_data() {
  QTest::addColumn<QString>("engine");
  for (const char* engine : {"sqlite", "postgresql"}) QTest::addRow("%s", engine) << engine;
}

void TestHandoverRace::twoMenusOfOneComputerLeaveOneRowEach() {
  QFETCH(QString, engine);
  QS_REQUIRE_ENGINE(engine);
  LaunchStation s(engine);
  Connection& c = s.db.connection();
  // Published empty: the new installed row equals it, and nothing is copied.
  c.execute(
      "INSERT INTO VERSAO (DESC_PROG, DATAHORA, SERVIDOR, VERSAO) "
      "VALUES ('CONTA', NULL, 'Partilha/', '')");

  const ConnectionParams& p = s.db.params();
  std::unique_ptr<QProcess> writers[2];
  for (int w = 0; w < 2; ++w) {
    const Writer& writer = kWriters[w];
    writers[w] = std::make_unique<QProcess>();
    writers[w]->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    writers[w]->start(QStringLiteral(LAUNCH_WRITER),
                      {engine, p.sqliteDataFolder.isEmpty() ? s.db.root() : p.sqliteDataFolder,
                       p.serverName, p.databaseName, writer.user, QString::number(writer.company),
                       writer.day, writer.password});
    QVERIFY2(writers[w]->waitForStarted(), qPrintable(writers[w]->errorString()));
  }

  int handoverFaults = 0, versionFaults = 0;
  QStringList errors;
  for (int round = 0; round < kRounds; ++round) {
    // Every round the installed row is missing again, and both create it.
    c.execute("DELETE FROM VERSAOLOCAL");
    // Both start at the same moment, a little from now.
    const auto start = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
    const QByteArray go =
        "go " + QByteArray::number(qint64(start.time_since_epoch().count())) + '\n';
    // Written out at once: QProcess sends a process its input only while
    // waiting on that process.
    for (auto& writer : writers) writer->write(go);
    for (auto& writer : writers) writer->waitForBytesWritten(30000);
    for (auto& writer : writers) {
      const QString said = answer(*writer);
      if (said != QLatin1String("done"))
        errors << QStringLiteral("round %1: %2").arg(round).arg(said);
    }

    const QStringList rows = s.handoverRows();
    if (rows.size() != 1 ||
        (rows.first() != kWriters[0].row() && rows.first() != kWriters[1].row()))
      ++handoverFaults;
    Query installed(c,
                    "SELECT COMP_NAME FROM VERSAOLOCAL WHERE COMP_NAME = 'PC-TESTE' AND "
                    "DESC_PROG = 'CONTA'");
    installed.open();
    if (installed.rowCount() != 1) ++versionFaults;
  }
  for (auto& writer : writers) {
    writer->closeWriteChannel();
    QVERIFY(writer->waitForFinished(30000));
  }

  // For the record: how often the computer was left other than with one row.
  qInfo(
      "%s: %d of %d rounds without exactly one whole handover row, %d without exactly one "
      "installed row",
      qPrintable(engine), handoverFaults, kRounds, versionFaults);
  QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
  QCOMPARE(handoverFaults, 0);
  QCOMPARE(versionFaults, 0);
}

QTEST_GUILESS_MAIN(TestHandoverRace)
#include "tst_HandoverRace.moc"
