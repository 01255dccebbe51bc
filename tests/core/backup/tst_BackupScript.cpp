// The backup script: how GO lines split it, how it is read, and its run on
// each engine, batch after batch, outside any transaction.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "EngineRows.h"
#include "PgSkip.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "backup/BackupScript.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "platform/Error.h"

using namespace qs;

namespace {

QList<int> numbers(Connection& c, const QString& table) {
  Query q(c, QStringLiteral("SELECT N FROM %1 ORDER BY N").arg(table));
  q.open();
  QList<int> all;
  for (int row = 0; row < q.rowCount(); ++row) all << q.value(row, "N").toInt();
  return all;
}

}  // namespace

class tst_BackupScript : public QObject {
  Q_OBJECT

 private slots:
  void batches_data();
  void batches();
  void aUtf8ScriptIsHeldWhereItWasRead();
  void aLockIsWaitedForPastTheLockTimeout_data() { addEngineRows(); }
  void aLockIsWaitedForPastTheLockTimeout();
  void unreadableScriptSaysWhy_data();
  void unreadableScriptSaysWhy();
  void batchesRunInOrderOutsideTransactions_data() { addEngineRows(); }
  void batchesRunInOrderOutsideTransactions();
  void scriptRunsOnAConnectionOfItsOwn_data() { addEngineRows(); }
  void scriptRunsOnAConnectionOfItsOwn();
  void failingStatementEndsTheRunWithTheServersError_data() { addEngineRows(); }
  void failingStatementEndsTheRunWithTheServersError();
  void refusedInsideAnOpenTransaction();
};

void tst_BackupScript::batches_data() {
  QTest::addColumn<QByteArray>("script");  // as the file holds it
  QTest::addColumn<QStringList>("batches");
  QTest::addRow("no GO line: the whole script")
      << QByteArray(
             "BACKUP DATABASE A TO DISK = 'a.bak';\r\nBACKUP DATABASE B TO DISK = 'b.bak';\r\n")
      << QStringList{"BACKUP DATABASE A TO DISK = 'a.bak';\nBACKUP DATABASE B TO DISK = 'b.bak';"};
  QTest::addRow("GO in any letter case, blanks around it")
      << QByteArray("A\nGO\nB1\r\nB2\r\n  go \t\r\nC\n Go\nD")
      << QStringList{"A", "B1\nB2", "C", "D"};
  QTest::addRow("GO within a line separates nothing")
      << QByteArray("SELECT 'GO'\nGOTO fim\nGO 2\n-- GO\nGO;\n")
      << QStringList{"SELECT 'GO'\nGOTO fim\nGO 2\n-- GO\nGO;"};
  QTest::addRow("batches of blanks are left out")
      << QByteArray("GO\n\n  \nGO\nA\nGO\n \r\n") << QStringList{"A"};
  QTest::addRow("empty script") << QByteArray() << QStringList{};
  QTest::addRow("decoded as station files are")
      << QByteArray("\xEF\xBB\xBF-- C\xC3\xB3pia\nGO\n-- C\xF3pia\n")
      << QStringList{QStringLiteral("-- Cópia"), QStringLiteral("-- Cópia")};
  QTest::addRow("Latin-1 lines, several batches")
      << QByteArray("-- C\xF3pia 1\r\nA\r\nGO\r\n\r\nGO\r\n-- C\xF3pia 2\r\nB\r\n")
      << QStringList{QStringLiteral("-- Cópia 1\nA"), QStringLiteral("-- Cópia 2\nB")};
  QTest::addRow("GO as the last line") << QByteArray("A\nB\nGO\n") << QStringList{"A\nB"};
  QTest::addRow("Ctrl-Z at the end") << QByteArray("A\r\nGO\r\nB\r\n\x1a") << QStringList{"A", "B"};
  QTest::addRow("Ctrl-Z at the end of a Latin-1 script")
      << QByteArray("-- C\xF3pia\r\n\x1a") << QStringList{QStringLiteral("-- Cópia")};
  QTest::addRow("one-letter batches, no line end at the end")
      << QByteArray("A\nGO\nB\nGO\nC") << QStringList{"A", "B", "C"};
}

void tst_BackupScript::batches() {
  QFETCH(QByteArray, script);
  QFETCH(QStringList, batches);
  QTemporaryDir dir;
  QFile file(dir.filePath("copia.sql"));
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(script);
  file.close();
  QCOMPARE(BackupScript::read(file.fileName()).batches(), batches);
  // The same from the bytes as they are, each batch ended where it ends.
  const BackupScript fromBytes = BackupScript::fromBytes(script);
  QCOMPARE(fromBytes.batches(), batches);
  QCOMPARE(fromBytes.batchCount(), batches.size());
  for (int i = 0; i < batches.size(); ++i)
    QCOMPARE(QString::fromUtf8(fromBytes.batchText(i)), batches.at(i));
}

// A UTF-8 script's batches are made in the buffer its bytes were read into:
// a script of tens of megabytes is held once, never copied line by line.
void tst_BackupScript::aUtf8ScriptIsHeldWhereItWasRead() {
  QByteArray bytes;
  for (int i = 0; i < 1000; ++i)
    bytes += "INSERT INTO C\xC3\x93PIA VALUES (" + QByteArray::number(i) + ");\r\n" +
             (i % 100 == 99 ? "GO\r\n" : "");
  const char* const read = bytes.constData();
  const qsizetype size = bytes.size();
  const BackupScript script = BackupScript::fromBytes(std::move(bytes));
  QCOMPARE(script.batchCount(), 10);
  for (qsizetype i = 0; i < script.batchCount(); ++i)
    QVERIFY(script.batchText(i) >= read && script.batchText(i) < read + size);
  QVERIFY(script.batches().last().endsWith(QStringLiteral("INSERT INTO CÓPIA VALUES (999);")));
}

void tst_BackupScript::unreadableScriptSaysWhy_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("reason");  // empty: the file system's, whatever it says
  QTest::addRow("missing") << "nao_existe.sql"
                           << "";
  QTest::addRow("a folder") << "pasta.sql"
                            << "";
  QTest::addRow("over 64 MiB") << "grande.sql"
                               << "tem 67108865 bytes, mais do que os 67108864 que um script de "
                                  "cópia pode ter";
}

void tst_BackupScript::unreadableScriptSaysWhy() {
  QFETCH(QString, name);
  QFETCH(QString, reason);
  QTemporaryDir dir;
  QVERIFY(QDir(dir.path()).mkdir("pasta.sql"));
  QFile big(dir.filePath("grande.sql"));
  QVERIFY(big.open(QIODevice::WriteOnly) && big.resize((qint64(64) << 20) + 1));
  big.close();
  const QString path = dir.filePath(name);
  try {
    BackupScript::read(path);
    QFAIL("read as a script");
  } catch (const Error& e) {
    QCOMPARE(e.category(), Error::Category::Backup);
    const QString start =
        QStringLiteral("Não foi possível ler o ficheiro de cópia de segurança %1: ")
            .arg(QDir::toNativeSeparators(path));
    // The file system's own reason follows the name.
    QVERIFY2(e.text().startsWith(start) && e.text().size() > start.size(), qPrintable(e.text()));
    if (!reason.isEmpty()) QCOMPARE(e.text().mid(start.size()), reason);
  }
}

void tst_BackupScript::batchesRunInOrderOutsideTransactions() {
  QFETCH(QString, engine);
  QS_REQUIRE_ENGINE(engine);
  TestDatabase db(engine);
  // Each insert needs the batch before it; VACUUM refuses to run inside a
  // transaction, which a server makes of a batch of several statements, so
  // it runs only as a batch of its own.
  const QString script = QStringLiteral(
      "CREATE TABLE COPIA_ORDEM (N INTEGER)\n"
      "GO\n"
      "INSERT INTO COPIA_ORDEM VALUES (1);\n"
      "INSERT INTO COPIA_ORDEM VALUES (2)\n"
      " go\n"
      "VACUUM\n"
      "GO\n"
      "INSERT INTO COPIA_ORDEM VALUES (3)\n");
  BackupScript::fromBytes(script.toUtf8()).run(db.connection());
  QCOMPARE(numbers(db.connection(), "COPIA_ORDEM"), (QList<int>{1, 2, 3}));
  QVERIFY(!db.connection().inTransaction());
}

void tst_BackupScript::scriptRunsOnAConnectionOfItsOwn() {
  QFETCH(QString, engine);
  QS_REQUIRE_ENGINE(engine);
  TestDatabase db(engine);
  Connection& window = db.connection();
  window.execute(QStringLiteral("CREATE TABLE COPIA_SESSAO (N INTEGER)"));
  // A temporary table is seen by the connection that made it only.
  window.execute(QStringLiteral("CREATE TEMPORARY TABLE SO_DESTA (N INTEGER)"));
  const bool pg = engine == QLatin1String("postgresql");
  const QString seesIt =
      pg ? QStringLiteral(
               "SELECT COUNT(*) FROM pg_class WHERE oid = to_regclass('pg_temp.so_desta')")
         : QStringLiteral("SELECT COUNT(*) FROM sqlite_temp_master WHERE name = 'SO_DESTA'");
  QString script = "INSERT INTO COPIA_SESSAO " + seesIt;
  if (pg) script += QStringLiteral("\nGO\nINSERT INTO COPIA_SESSAO SELECT pg_backend_pid()");
  BackupScript::fromBytes(script.toUtf8()).run(window);

  const QList<int> seen = numbers(window, "COPIA_SESSAO");
  QCOMPARE(seen.value(0), 0);
  if (!pg) return;
  int windowPid = 0;
  {
    Query q(window, QStringLiteral("SELECT pg_backend_pid() AS PID"));
    q.open();
    windowPid = q.integer(QStringLiteral("PID"));
  }
  QVERIFY(seen.value(1) != windowPid);
  // Its session is closed once the run is over.
  const QString alive = QStringLiteral("SELECT COUNT(*) AS N FROM pg_stat_activity WHERE pid = %1")
                            .arg(seen.value(1));
  QTRY_COMPARE_WITH_TIMEOUT(
      [&] {
        Query q(window, alive);
        q.open();
        return q.integer(QStringLiteral("N"));
      }(),
      0, 5000);
}

// The run waits until the server has finished: a table another program
// holds is waited for past the window's lock timeout, until it is let go.
void tst_BackupScript::aLockIsWaitedForPastTheLockTimeout() {
  QFETCH(QString, engine);
  QS_REQUIRE_ENGINE(engine);
  TestDatabase db(engine);
  db.connection().execute(QStringLiteral("CREATE TABLE COPIA_ESPERA (N INTEGER)"));
  ConnectionParams params = db.params();
  params.lockTimeoutSeconds = 1;
  const std::unique_ptr<Connection> window = Connection::open(params);
  const std::unique_ptr<Connection> holder = db.openAnother();
  // The holder's transaction takes the database's write lock on SQLite at its
  // begin, and the table's lock on PostgreSQL.
  const auto holdTable = [&] {
    auto hold = std::make_unique<Transaction>(*holder, holder->dialect().turnBegin());
    if (engine == QLatin1String("postgresql"))
      holder->execute(QStringLiteral("LOCK TABLE COPIA_ESPERA IN ACCESS EXCLUSIVE MODE"));
    return hold;
  };

  std::unique_ptr<Transaction> hold = holdTable();
  holder->execute(QStringLiteral("INSERT INTO COPIA_ESPERA VALUES (1)"));
  // The holder lets go while the run waits; this thread's events go on.
  QTimer::singleShot(2500, Qt::PreciseTimer, [&] { hold->commit(); });
  QElapsedTimer timer;
  timer.start();
  BackupScript::fromBytes("INSERT INTO COPIA_ESPERA VALUES (2)").run(*window);
  QVERIFY2(timer.elapsed() >= 2000, qPrintable(QString::number(timer.elapsed()) + " ms"));
  QCOMPARE(numbers(*window, "COPIA_ESPERA"), (QList<int>{1, 2}));
  // The window's own connection still gives up after its second.
  hold = holdTable();
  QVERIFY_THROWS_EXCEPTION(DbError,
                           window->execute(QStringLiteral("INSERT INTO COPIA_ESPERA VALUES (3)")));
}

void tst_BackupScript::failingStatementEndsTheRunWithTheServersError() {
  QFETCH(QString, engine);
  QS_REQUIRE_ENGINE(engine);
  TestDatabase db(engine);
  db.connection().execute(QStringLiteral("CREATE TABLE COPIA_FALHA (N INTEGER)"));
  const QString script = QStringLiteral(
      "INSERT INTO COPIA_FALHA VALUES (1);\n"
      "INSERT INTO TABELA_INEXISTENTE VALUES (2);\n"
      "GO\n"
      "INSERT INTO COPIA_FALHA VALUES (3)\n");
  try {
    BackupScript::fromBytes(script.toUtf8()).run(db.connection());
    QFAIL("the run reported success");
  } catch (const DbError& e) {
    QVERIFY2(e.text().contains("TABELA_INEXISTENTE", Qt::CaseInsensitive), qPrintable(e.text()));
  }
  // No batch runs after the one that failed.
  QVERIFY(!numbers(db.connection(), "COPIA_FALHA").contains(3));
}

void tst_BackupScript::refusedInsideAnOpenTransaction() {
  TestDatabase db;
  db.connection().execute(QStringLiteral("CREATE TABLE COPIA_TRANS (N INTEGER)"));
  Transaction open(db.connection());
  QVERIFY_THROWS_EXCEPTION(
      DbError, BackupScript::fromBytes("INSERT INTO COPIA_TRANS VALUES (1)").run(db.connection()));
  QCOMPARE(numbers(db.connection(), "COPIA_TRANS"), QList<int>{});
}

QS_TEST_GUILESS_MAIN(tst_BackupScript)
#include "tst_BackupScript.moc"
