// What the secret guard leaves of an engine's or a driver's text: the login
// and the passwords out, short and common ones too, without a mask that
// would tell what they are; everything else as it came.
#include <QSqlError>
#include <QTest>

#include "db/DbError.h"
#include "log/SecretGuard.h"

using namespace qs;

// Checks, on plain strings and without a database, which parts of an engine's message are replaced
// when they match a kept-out secret. The table test gives a fresh guard its secrets in the listed
// order, cleans one text and compares the whole result, so a mask too many fails as surely as one
// too few. The error test goes through the process-wide guard instead, which the DbError factories
// apply to the engine's words. What it keeps out there stays for the rest of the process, while
// the table's own guards are not touched by it.
class TestSecretGuard : public QObject {
  Q_OBJECT

 private slots:
  void cleaned_data() {
    QTest::addColumn<QStringList>("secrets");  // in the order they are kept out
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const QString pgRefusal = QStringLiteral(
        "connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  password "
        "authentication failed for user \"%1\"");
    // The closing (23514) is a second pair of parentheses that must survive: only the list of row
    // values may collapse to (…).
    const QString failingRow = QStringLiteral(
        "ERROR:  new row for relation \"paramutil\" violates check constraint \"recusa\"\n"
        "DETAIL:  Failing row contains (DEMO-PC, ANA, 1, MODULOBASE, 2027, 2027-01-04 00:00:00, "
        "%1).\n(23514)");

    QTest::addRow("a distinctive login refused")
        << QStringList{"qs_central_zq9", "Zq9-Central-5"} << pgRefusal.arg("qs_central_zq9")
        << pgRefusal.arg("***");
    QTest::addRow("a one-letter login refused, quoted")
        << QStringList{"a"} << "[FreeTDS][SQL Server]Login failed for user 'a'."
        << "[FreeTDS][SQL Server]Login failed for user '***'.";
    // The text holds both letters as words of their own, yet stays whole. In the row above the
    // same letter is masked because it stands between quotes.
    QTest::addRow("a one-letter secret is no engine's word")
        << QStringList{"a", "A"} << "A network-related error: a connection could not be made"
        << "A network-related error: a connection could not be made";
    // The replaced literal must match the row in failingRow character for character. If only one
    // of them is edited, replace() finds nothing and the expected text still holds the password.
    QTest::addRow("a distinctive password in a failing row")
        << QStringList{"Zq9-Secret-7"} << failingRow.arg("Zq9-Secret-7")
        << failingRow.arg("Zq9-Secret-7")
               .replace("(DEMO-PC, ANA, 1, MODULOBASE, 2027, 2027-01-04 00:00:00, Zq9-Secret-7)",
                        "(…)");
    // The whole list goes, not just its last value: a mask at the end beside a visible company 1
    // would leave the row's shape to tell which value was hidden.
    QTest::addRow("a one-digit password in a failing row, beside a company 1")
        << QStringList{"1"} << failingRow.arg("1")
        << failingRow.arg("1").replace(
               "(DEMO-PC, ANA, 1, MODULOBASE, 2027, 2027-01-04 00:00:00, 1)", "(…)");
    QTest::addRow("the user's own name as password, in a failing row")
        << QStringList{"ANA"} << failingRow.arg("ANA")
        << failingRow.arg("ANA").replace(
               "(DEMO-PC, ANA, 1, MODULOBASE, 2027, 2027-01-04 00:00:00, ANA)", "(…)");
    // A hyphen joins a word, so 2027 within 2027-13-01 is left, while the 2027 between spaces is
    // masked.
    QTest::addRow("a year as password, a year elsewhere")
        << QStringList{"2027"}
        << "date/time field value out of range: \"2027-13-01\"; value 2027 refused"
        << "date/time field value out of range: \"2027-13-01\"; value *** refused";
    QTest::addRow("DEMO against DEMO-PC")
        << QStringList{"DEMO"}
        << "Key (comp_name, aplicacao)=(DEMO-PC, MODULOBASE) already exists. role \"DEMO\""
        << "Key (comp_name, aplicacao)=(DEMO-PC, MODULOBASE) already exists. role \"***\"";
    // The column names in the first parentheses stay; only the list of values that contains the
    // secret collapses.
    QTest::addRow("a key's values holding a secret")
        << QStringList{"X9"} << "Key (comp_name, aplicacao)=(PC-01, X9) already exists."
        << "Key (comp_name, aplicacao)=(…) already exists.";
    // Applying the secrets in the order given would mask MARIA first and leave "*** 2027". The
    // longer one has to win whatever the order.
    QTest::addRow("a secret that holds another, the shorter kept out first")
        << QStringList{"MARIA", "MARIA 2027"} << "ERROR:  recusado: MARIA 2027"
        << "ERROR:  recusado: ***";
    QTest::addRow("inside longer words, left")
        << QStringList{"sa", "ANA"} << "coluna usada na ANALISE"
        << "coluna usada na ANALISE";
    // The full stop is not part of the word, so it neither hides the match nor disappears with it.
    QTest::addRow("at a sentence's end")
        << QStringList{"Zq9-Secret-7"} << "recusado para Zq9-Secret-7."
        << "recusado para ***.";
    QTest::addRow("nothing kept out") << QStringList{} << pgRefusal.arg("a") << pgRefusal.arg("a");
  }
  void cleaned() {
    QFETCH(QStringList, secrets);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    SecretGuard guard;
    for (const QString& secret : secrets) guard.keepOut(secret);
    QCOMPARE(guard.cleaned(text), expected);
  }

  // What an engine says comes in cleaned, as an error's text and as its
  // engine's words; what the program says of its own is never rewritten.
  void databaseErrors() {
    // The 1 is kept out so that the program's own sentences below, which contain a 1, would show
    // it if they were rewritten.
    SecretGuard::program().keepOut(QStringLiteral("1"));
    SecretGuard::program().keepOut(QStringLiteral("qs_central_zq9"));
    const QString refusal = QStringLiteral("FATAL:  role \"qs_central_zq9\" does not exist");
    const QSqlError sql(QStringLiteral("QPSQL: Unable to connect"), refusal,
                        QSqlError::ConnectionError);
    const DbError fromSql =
        DbError::fromSql(DbError::Kind::Connection, sql, {"QPSQL", "QVXGERAL", {}});
    QVERIFY2(!fromSql.text().contains("qs_central_zq9") && fromSql.text().contains("role \"***\""),
             qPrintable(fromSql.text()));
    const DbError engine = DbError::fromEngine(DbError::Kind::Statement, refusal);
    QCOMPARE(engine.text(), QStringLiteral("FATAL:  role \"***\" does not exist"));
    // The program's sentence and the engine's words are joined by a blank line; only the second
    // part is cleaned, so "empresa 1" stays.
    const DbError explained = DbError::explained(
        DbError::Kind::Busy, QStringLiteral("A empresa 1 está ocupada."), refusal);
    QCOMPARE(explained.text(),
             QStringLiteral("A empresa 1 está ocupada.\n\nFATAL:  role \"***\" does not exist"));
    QCOMPARE(explained.engineText(), QStringLiteral("FATAL:  role \"***\" does not exist"));
    // The 1 stands between quotes, where the guard would mask it in an engine's text. It stays
    // because this constructor takes the program's own words.
    const DbError own(DbError::Kind::Data, QStringLiteral("Campo não encontrado: \"1\""));
    QCOMPARE(own.text(), QStringLiteral("Campo não encontrado: \"1\""));
  }
};

QTEST_GUILESS_MAIN(TestSecretGuard)
#include "tst_SecretGuard.moc"
