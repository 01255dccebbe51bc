#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <atomic>
#include <limits>
#include <thread>

#include "EngineRows.h"
#include "PgSkip.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "db/CachedQuery.h"
#include "db/DbError.h"
#include "db/Query.h"

using namespace qs;

namespace {

int backendPid(Connection& c) {
  Query q(c, QStringLiteral("SELECT pg_backend_pid() AS PID"));
  q.open();
  return q.integer(QStringLiteral("PID"));
}

int count(Connection& c, const QString& sql) {
  Query q(c, sql);
  q.open();
  return q.integer(q.columnNames().value(0));
}

// Ends the session of `pid` from another connection, as a server restart or
// an administrator would, and waits until it is gone.
void killSession(Connection& other, int pid) {
  other.execute(QStringLiteral("SELECT pg_terminate_backend(:P)"), {{QStringLiteral("P"), pid}});
  QElapsedTimer timer;
  timer.start();
  while (count(other,
               QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = %1").arg(pid)) >
             0 &&
         timer.elapsed() < 10000)
    QThread::msleep(20);
  // The session leaves the list before its process has closed the socket.
  QThread::msleep(200);
}

// Ends the session of `pid` from a connection of its own on another thread
// as soon as that session is waiting in pg_sleep, so that the session is
// lost while a command is on its way.
class KillWhileSleeping {
 public:
  KillWhileSleeping(ConnectionParams params, int pid)
      : thread_([this, params, pid] {
          try {
            auto other = Connection::open(params);
            QElapsedTimer timer;
            timer.start();
            while (count(*other, QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid "
                                                "= %1 AND wait_event = 'PgSleep'")
                                     .arg(pid)) == 0) {
              if (timer.elapsed() > 10000) return;
              QThread::msleep(10);
            }
            killSession(*other, pid);
            killed_ = true;
          } catch (const DbError&) {
          }
        }) {}
  ~KillWhileSleeping() { wait(); }
  // Waits for the kill; true when the session was ended.
  bool wait() {
    if (thread_.joinable()) thread_.join();
    return killed_;
  }

 private:
  std::atomic<bool> killed_ = false;
  std::thread thread_;
};

void allowConnections(Connection& other, const QString& database, bool allow) {
  other.execute(QStringLiteral("ALTER DATABASE \"%1\" WITH ALLOW_CONNECTIONS %2")
                    .arg(database, allow ? QStringLiteral("true") : QStringLiteral("false")));
}

// One action of each kind the layer offers, each adding one row to T.
void runAction(Connection& c, const QString& action) {
  const QString insert = QStringLiteral("INSERT INTO T (N) VALUES (:N)");
  if (action == QLatin1String("query with a parameter")) {
    Query q(c, QStringLiteral("SELECT COUNT(*) AS N FROM T WHERE N > :N"));
    q.setParam(QStringLiteral("N"), 0);
    q.open();
    c.execute(insert, {{QStringLiteral("N"), 1}});
  } else if (action == QLatin1String("query without parameters")) {
    Query q(c, QStringLiteral("SELECT COUNT(*) AS N FROM T"));
    q.open();
    c.execute(insert, {{QStringLiteral("N"), 1}});
  } else if (action == QLatin1String("statement")) {
    c.execute(insert, {{QStringLiteral("N"), 1}});
  } else if (action == QLatin1String("batch")) {
    c.executeBatch(QStringLiteral("INSERT INTO T (N) VALUES (1)"));
  } else if (action == QLatin1String("transaction")) {
    Transaction transaction(c);
    c.execute(insert, {{QStringLiteral("N"), 1}});
    transaction.commit();
  } else {
    QFAIL(qPrintable("unknown action " + action));
  }
}

// A table T and two more connections to its database: `waiter`, whose lock
// waits end after a second, and `holder`, to hold what it waits for.
struct LockWait {
  explicit LockWait(const QString& engine) : db(engine) {
    db.connection().execute(QStringLiteral("CREATE TABLE T (N integer)"));
    ConnectionParams params = db.params();
    params.lockTimeoutSeconds = 1;
    waiter = Connection::open(params);
    holder = db.openAnother();
  }
  TestDatabase db;
  std::unique_ptr<Connection> waiter;
  std::unique_ptr<Connection> holder;
};

}  // namespace

// A connection the server has lost comes back at the next action; a lock
// that another connection holds makes a statement wait a bounded time and
// then fail as busy.
class TestConnectionRecovery : public QObject {
  Q_OBJECT

 private slots:
  void errorTextIsNeverEmpty();
  void lostConnectionComesBackAtTheNextAction_data();
  void lostConnectionComesBackAtTheNextAction();
  void lossDuringAnActionRepeatsOnlyARead_data();
  void lossDuringAnActionRepeatsOnlyARead();
  void connectionThatCannotBeOpenedAgainSaysWhyAndTriesAgainLater();
  void lossInsideATransactionIsReportedNotRepeated();
  void lockWaitEndsAsBusy_data() { addEngineRows(); }
  void lockWaitEndsAsBusy();
  void lockWaitSaysWhatIsBusy_data();
  void lockWaitSaysWhatIsBusy();
  void aLockTimeoutLongerThanEnginesCountIsTheLongest_data();
  void aLockTimeoutLongerThanEnginesCountIsTheLongest();
};

void TestConnectionRecovery::errorTextIsNeverEmpty() {
  // Qt's drivers give no text at all for a connection the server closed.
  for (const QString& text : {QString(), QStringLiteral(""), QStringLiteral(" \n")}) {
    const DbError e(DbError::Kind::Statement, text);
    QCOMPARE(e.text(), DbError::lostConnectionText());
    QCOMPARE(QString::fromUtf8(e.what()), DbError::lostConnectionText());
  }
  QVERIFY(DbError::lostConnectionText().contains(QStringLiteral("ligação")));
  QCOMPARE(DbError(DbError::Kind::Data, QStringLiteral("texto")).text(), QStringLiteral("texto"));
}

void TestConnectionRecovery::lostConnectionComesBackAtTheNextAction_data() {
  QTest::addColumn<QString>("action");
  for (const char* action :
       {"query with a parameter", "query without parameters", "statement", "batch", "transaction"})
    QTest::addRow("%s", action) << QString::fromLatin1(action);
}

void TestConnectionRecovery::lostConnectionComesBackAtTheNextAction() {
  QFETCH(QString, action);
  QS_REQUIRE_ENGINE(QStringLiteral("postgresql"));
  ConnectionParams params;
  TestDatabase db(QStringLiteral("postgresql"));
  Connection& c = db.connection();
  c.execute(QStringLiteral("CREATE TABLE T (N integer)"));
  auto other = db.openAnother();
  const int before = backendPid(c);
  killSession(*other, before);

  try {
    runAction(c, action);
  } catch (const DbError& e) {
    QFAIL(qPrintable("the action after the loss failed: " + e.text()));
  }

  QCOMPARE(count(*other, QStringLiteral("SELECT COUNT(*) FROM T")), 1);  // done once, not twice
  QVERIFY(backendPid(c) != before);
  // The new session has the settings of the first one.
  Query setting(c, QStringLiteral("SELECT current_setting('lock_timeout') AS L"));
  setting.open();
  QCOMPARE(setting.text(QStringLiteral("L")), QStringLiteral("%1s").arg(params.lockTimeoutSeconds));
}

void TestConnectionRecovery::lossDuringAnActionRepeatsOnlyARead_data() {
  QTest::addColumn<QString>("action");
  QTest::addColumn<bool>("repeated");  // run again on a new session, without an error
  QTest::addColumn<int>("rows");       // in T afterwards
  QTest::addRow("read") << "read" << true << 0;
  QTest::addRow("statement outside a transaction") << "statement" << false << 0;
  // The batch's first insert is committed before the session goes: run
  // again, it would be there twice.
  QTest::addRow("batch") << "batch" << false << 1;
  QTest::addRow("commit whose answer is lost") << "commit" << false << 0;
}

void TestConnectionRecovery::lossDuringAnActionRepeatsOnlyARead() {
  QFETCH(QString, action);
  QFETCH(bool, repeated);
  QFETCH(int, rows);
  QS_REQUIRE_ENGINE(QStringLiteral("postgresql"));
  TestDatabase db(QStringLiteral("postgresql"));
  Connection& c = db.connection();
  c.execute(QStringLiteral("CREATE TABLE T (N integer)"));
  if (action == QLatin1String("commit"))
    // The commit waits in a deferred trigger, so that it is on its way when
    // the session goes.
    c.executeBatch(QStringLiteral(
        "CREATE FUNCTION SLOW() RETURNS trigger LANGUAGE plpgsql AS "
        "$$BEGIN PERFORM pg_sleep(5); RETURN NULL; END$$;"
        "CREATE CONSTRAINT TRIGGER SLOW AFTER INSERT ON T DEFERRABLE INITIALLY DEFERRED "
        "FOR EACH ROW EXECUTE FUNCTION SLOW()"));
  const int before = backendPid(c);

  QString failure;
  {
    KillWhileSleeping killer(db.params(), before);
    try {
      if (action == QLatin1String("read")) {
        Query q(c, QStringLiteral("SELECT COUNT(*) AS N FROM T, pg_sleep(1)"));
        q.open();
        QCOMPARE(q.integer(QStringLiteral("N")), 0);
      } else if (action == QLatin1String("statement")) {
        c.execute(QStringLiteral("INSERT INTO T (N) SELECT 1 FROM pg_sleep(1)"));
      } else if (action == QLatin1String("batch")) {
        c.executeBatch(QStringLiteral("INSERT INTO T (N) VALUES (1); COMMIT; SELECT pg_sleep(1)"));
      } else {
        Transaction transaction(c);
        c.execute(QStringLiteral("INSERT INTO T (N) VALUES (1)"));
        transaction.commit();
      }
    } catch (const DbError& e) {
      failure = e.text();
    }
    QVERIFY2(killer.wait(), "the session was never seen sleeping");
  }

  if (repeated) {
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
  } else {
    // Said as such, with the engine's own words after it.
    QVERIFY2(failure.startsWith(DbError::lostDuringCommandText()), qPrintable(failure));
    QVERIFY2(failure.contains(QStringLiteral("terminating connection")) ||
                 failure.contains(QStringLiteral("server closed the connection")),
             qPrintable(failure));
    QVERIFY(!c.inTransaction());
  }
  auto other = db.openAnother();
  QCOMPARE(count(*other, QStringLiteral("SELECT COUNT(*) FROM T")), rows);
  // The next action works, on a new session.
  if (action == QLatin1String("commit")) c.executeBatch(QStringLiteral("DROP TRIGGER SLOW ON T"));
  c.execute(QStringLiteral("INSERT INTO T (N) VALUES (2)"));
  QCOMPARE(count(*other, QStringLiteral("SELECT COUNT(*) FROM T")), rows + 1);
  QVERIFY(backendPid(c) != before);
}

void TestConnectionRecovery::connectionThatCannotBeOpenedAgainSaysWhyAndTriesAgainLater() {
  QS_REQUIRE_ENGINE(QStringLiteral("postgresql"));
  TestDatabase db(QStringLiteral("postgresql"));
  Connection& c = db.connection();
  c.execute(QStringLiteral("CREATE TABLE T (N integer)"));
  // A database cannot shut its own door: the server's maintenance database does.
  auto admin = Connection::open(TestDatabase::postgresParams(QStringLiteral("postgres")));
  const QString database = db.params().databaseName;
  allowConnections(*admin, database, false);
  killSession(*admin, backendPid(c));

  // As with a server that is still down: each action tries once and says why.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      runAction(c, QStringLiteral("query with a parameter"));
      QFAIL("an action went through on a connection that could not be opened");
    } catch (const DbError& e) {
      QCOMPARE(e.kind(), DbError::Kind::Connection);
      QVERIFY2(e.text().contains(DbError::lostConnectionText()), qPrintable(e.text()));
      QVERIFY2(e.text().contains(QStringLiteral("not currently accepting connections")),
               qPrintable(e.text()));
    }
  }

  allowConnections(*admin, database, true);
  runAction(c, QStringLiteral("query with a parameter"));
  QCOMPARE(count(c, QStringLiteral("SELECT COUNT(*) FROM T")), 1);
}

void TestConnectionRecovery::lossInsideATransactionIsReportedNotRepeated() {
  QS_REQUIRE_ENGINE(QStringLiteral("postgresql"));
  TestDatabase db(QStringLiteral("postgresql"));
  Connection& c = db.connection();
  c.execute(QStringLiteral("CREATE TABLE T (N integer)"));
  auto other = db.openAnother();
  try {
    Transaction transaction(c);
    c.execute(QStringLiteral("INSERT INTO T (N) VALUES (1)"));
    killSession(*other, backendPid(c));
    // Half of the transaction is gone with the session: running the rest
    // on a new one would store half of it.
    c.execute(QStringLiteral("INSERT INTO T (N) VALUES (2)"));
    transaction.commit();
    QFAIL("a transaction went on after its session was lost");
  } catch (const DbError& e) {
    QVERIFY(!e.text().trimmed().isEmpty());
  }
  QVERIFY(!c.inTransaction());
  QCOMPARE(count(c, QStringLiteral("SELECT COUNT(*) FROM T")), 0);
}

void TestConnectionRecovery::lockWaitEndsAsBusy() {
  QFETCH(QString, engine);
  QS_REQUIRE_ENGINE(engine);
  LockWait f(engine);
  Connection* waiter = f.waiter.get();
  Connection* holder = f.holder.get();

  Transaction hold(*holder);
  // A writer holds the table: a row lock on PostgreSQL, the database's write
  // lock on SQLite.
  holder->execute(QStringLiteral("INSERT INTO T (N) VALUES (1)"));
  if (engine == QLatin1String("postgresql"))
    holder->execute(QStringLiteral("LOCK TABLE T IN ACCESS EXCLUSIVE MODE"));

  QElapsedTimer timer;
  timer.start();
  try {
    waiter->execute(QStringLiteral("INSERT INTO T (N) VALUES (2)"));
    QFAIL("a statement went through a lock another connection holds");
  } catch (const DbError& e) {
    QCOMPARE(e.kind(), DbError::Kind::Busy);
  }
  QVERIFY2(timer.elapsed() >= 900 && timer.elapsed() < 4000,
           qPrintable(QString::number(timer.elapsed()) + " ms"));
  hold.commit();
  // The waiter's connection is fine once the lock is gone.
  waiter->execute(QStringLiteral("INSERT INTO T (N) VALUES (2)"));
  QCOMPARE(count(*holder, QStringLiteral("SELECT COUNT(*) FROM T")), 2);
}

void TestConnectionRecovery::lockWaitSaysWhatIsBusy_data() {
  QTest::addColumn<QString>("engine");
  QTest::addColumn<QString>("action");
  QTest::addColumn<QString>("engineWords");  // what the engine says, in its text
  for (const QString& engine : testEngines()) {
    const bool pg = engine == QLatin1String("postgresql");
    const QString words =
        pg ? QStringLiteral("canceling statement due to lock timeout") : "database is locked";
    // SQLite's readers never wait for its writer.
    for (const char* action : {"statement", "query", "batch", "cached apply", "turn"})
      if (pg || qstrcmp(action, "query") != 0)
        QTest::addRow("%s/%s", qPrintable(engine), action) << engine << QString(action) << words;
  }
}

// A lock wait that runs out says what was busy (SQLite locks the central
// file as a whole, a server the table), that another station or program
// holds it and to try again, and then the engine's own text.
void TestConnectionRecovery::lockWaitSaysWhatIsBusy() {
  QFETCH(QString, engine);
  QFETCH(QString, action);
  QFETCH(QString, engineWords);
  QS_REQUIRE_ENGINE(engine);
  LockWait f(engine);
  Connection* waiter = f.waiter.get();
  Connection* holder = f.holder.get();
  const bool pg = engine == QLatin1String("postgresql");

  Transaction hold(*holder, holder->dialect().turnBegin());
  if (action == QLatin1String("turn"))
    holder->takeTurn(QStringLiteral("T|PC-01"));
  else if (pg)
    holder->execute(QStringLiteral("LOCK TABLE T IN ACCESS EXCLUSIVE MODE"));

  const TableDef table{QStringLiteral("T"), {{QStringLiteral("N"), ColumnType::Integer}}};
  CachedQuery rows(*waiter, QStringLiteral("SELECT N FROM T"), table,
                   {QStringLiteral("INSERT INTO T (N) VALUES (:N)"), {}, {}});
  if (!pg) rows.open();  // a reader goes through on SQLite
  try {
    if (action == QLatin1String("statement")) {
      waiter->execute(QStringLiteral("INSERT INTO T (N) VALUES (1)"));
    } else if (action == QLatin1String("query")) {
      rows.open();
    } else if (action == QLatin1String("batch")) {
      waiter->executeBatch(QStringLiteral("INSERT INTO T (N) VALUES (1);\nDELETE FROM T"));
    } else {
      if (pg) {
        // Read before the holder's lock of the table would stop the read.
        hold.commit();
        rows.open();
        holder->begin(holder->dialect().turnBegin());
        if (action == QLatin1String("turn"))
          holder->takeTurn(QStringLiteral("T|PC-01"));
        else
          holder->execute(QStringLiteral("LOCK TABLE T IN ACCESS EXCLUSIVE MODE"));
      }
      rows.append();
      rows.setField(QStringLiteral("N"), 1);
      if (action == QLatin1String("turn"))
        rows.applyUpdatesInTurn(QStringLiteral("T|PC-01"), [] { return true; });
      else
        rows.applyUpdates();
    }
    QFAIL("nothing was busy");
  } catch (const DbError& e) {
    QCOMPARE(e.kind(), DbError::Kind::Busy);
    const QString what =
        pg ? QStringLiteral("A tabela T está a ser usada")
           : QStringLiteral("O ficheiro da base de dados central %1 está a ser usado")
                 .arg(QDir::toNativeSeparators(waiter->database().databaseName()));
    QCOMPARE(e.text(), what +
                           QStringLiteral(" por outro posto ou programa e não ficou livre a "
                                          "tempo. Tente de novo daqui a pouco.\n\n") +
                           e.engineText());
    QVERIFY2(e.engineText().contains(engineWords), qPrintable(e.engineText()));
  }
  if (holder->inTransaction()) holder->rollback();
}

void TestConnectionRecovery::aLockTimeoutLongerThanEnginesCountIsTheLongest_data() {
  QTest::addColumn<QString>("engine");
  QTest::addColumn<int>("seconds");
  QTest::addColumn<QString>("bound");  // what the engine then holds
  for (const QString& engine : testEngines()) {
    const bool pg = engine == QLatin1String("postgresql");
    const QString longest = pg ? QStringLiteral("2147483s") : QStringLiteral("2147483000");
    QTest::addRow("%s/5 s", qPrintable(engine)) << engine << 5 << (pg ? "5s" : "5000");
    for (const int seconds : {2147483, 2147484, std::numeric_limits<int>::max()})
      QTest::addRow("%s/%d s", qPrintable(engine), seconds) << engine << seconds << longest;
  }
}

// Counted in milliseconds in an int, 2,147,484 s would be a negative wait
// (SQLite: none at all) or a setting the server refuses (PostgreSQL: no
// connection): the longest the engine takes instead.
void TestConnectionRecovery::aLockTimeoutLongerThanEnginesCountIsTheLongest() {
  QFETCH(QString, engine);
  QFETCH(int, seconds);
  QFETCH(QString, bound);
  QS_REQUIRE_ENGINE(engine);
  TestDatabase db(engine);
  ConnectionParams params = db.params();
  params.lockTimeoutSeconds = seconds;
  auto connection = Connection::open(params);
  Query setting(*connection, engine == QLatin1String("postgresql")
                                 ? QStringLiteral("SELECT current_setting('lock_timeout') AS L")
                                 : QStringLiteral("PRAGMA busy_timeout"));
  setting.open();
  QCOMPARE(setting.text(setting.columnNames().value(0)), bound);
}

QS_TEST_GUILESS_MAIN(TestConnectionRecovery)
#include "tst_ConnectionRecovery.moc"
