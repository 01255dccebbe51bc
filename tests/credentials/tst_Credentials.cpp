/*
 * Runs the credential library through a small probe program and checks what it prints on stdout
 * and stderr. A test builds its case inside a temporary folder: a child environment without the
 * machine's own credential variables, and a file, FIFO or folder where one is wanted. It then
 * starts a new probe for each question, so no answer is left over from an earlier one. The shared
 * tables supply the rows for the answers, the problem texts and the source texts, while the
 * refusals by file mode, owner and file type are listed here.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "CredentialsCases.h"

namespace {

// The tables' NULL (a variable not set) as this test's "-".
QString unsetOr(const char* value) {
  // An empty string stays empty here, because a variable set to nothing is a different case from
  // one that is not set.
  return value != nullptr ? QString::fromUtf8(value) : QStringLiteral("-");
}

}  // namespace

// The credential library, run in a child process per case because each of its
// functions answers once per process.
class TestCredentials : public QObject {
  Q_OBJECT

 private slots:
  void answers_data();
  void answers();
  void refusesFileOthersCanRead_data();
  void refusesFileOthersCanRead();
  void refusesWhatIsNotTheUsersOwnFile_data();
  void refusesWhatIsNotTheUsersOwnFile();
  void saysWhyTheStringsAreEmpty_data();
  void saysWhyTheStringsAreEmpty();
  void saysWhereTheStringsCameFrom_data();
  void saysWhereTheStringsCameFrom();

 private:
  // When the probe does not end well, out holds "probe failed: ..." and err is empty, so the
  // caller's check of out fails.
  struct Run {
    QString out;
    QString err;
  };
  Run probe(const QProcessEnvironment& env, const QStringList& args = {});
  // The probe asked `what`, with the credentials file `path` in `home`
  // holding `fileText` (none when null) and the variables given ("-": unset).
  Run probeWithFile(const QTemporaryDir& home, const QString& path, const QByteArray& fileText,
                    const QString& envUser, const QString& envPassword, const QString& what);
  QProcessEnvironment cleanEnvironment(const QTemporaryDir& home);
  // The default mode is 0600, which the library accepts; tests of refused modes pass or set
  // another one.
  static void writeFile(const QString& path, const QByteArray& bytes,
                        QFile::Permissions perms = QFile::ReadOwner | QFile::WriteOwner);
};

TestCredentials::Run TestCredentials::probeWithFile(const QTemporaryDir& home, const QString& path,
                                                    const QByteArray& fileText,
                                                    const QString& envUser,
                                                    const QString& envPassword,
                                                    const QString& what) {
  // Null and empty differ: a null text leaves the path without a file, while an empty one would
  // still create a file of zero bytes.
  if (!fileText.isNull()) writeFile(path, fileText);
  QProcessEnvironment env = cleanEnvironment(home);
  // Set even when no file was written, so that the library looks for a missing file at a path the
  // test knows.
  env.insert(QStringLiteral("QUILLETSOFT_CREDENTIALS_FILE"), path);
  if (envUser != QLatin1String("-")) env.insert(QStringLiteral("QUILLETSOFT_DB_USER"), envUser);
  if (envPassword != QLatin1String("-"))
    env.insert(QStringLiteral("QUILLETSOFT_DB_PASSWORD"), envPassword);
  // The probe compares its last argument with "problem" and "source", so `what` adds one line
  // after the usual three.
  return probe(env, {what});
}

QProcessEnvironment TestCredentials::cleanEnvironment(const QTemporaryDir& home) {
  // The rest of the environment is kept for the child; only what steers the credential lookup is
  // removed or replaced.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"QUILLETSOFT_DB_USER", "QUILLETSOFT_DB_PASSWORD",
                           "QUILLETSOFT_CREDENTIALS_FILE", "XDG_CONFIG_HOME"})
    env.remove(QString::fromLatin1(name));
  // With XDG_CONFIG_HOME gone, a lookup in ~/.config lands in the temporary folder and not in the
  // home of whoever runs the test.
  env.insert(QStringLiteral("HOME"), home.path());
  return env;
}

void TestCredentials::writeFile(const QString& path, const QByteArray& bytes,
                                QFile::Permissions perms) {
  QFile f(path);
  // The folder must exist already, since opening a file does not make it. A failed check returns
  // from this helper only: the test is marked failed, but its function goes on.
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(f.write(bytes), bytes.size());
  f.close();
  // Set explicitly because the mode of a newly made file depends on the umask.
  QVERIFY(f.setPermissions(perms));
}

TestCredentials::Run TestCredentials::probe(const QProcessEnvironment& env,
                                            const QStringList& args) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(QStringLiteral(CREDENTIALS_PROBE), args);
  // Covers a probe that does not start, runs for more than 10 s, crashes or exits with a code
  // other than 0. One still running is killed when p is destroyed.
  if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    return {QStringLiteral("probe failed: ") + p.errorString(), {}};
  return {QString::fromUtf8(p.readAllStandardOutput()),
          QString::fromUtf8(p.readAllStandardError())};
}

void TestCredentials::answers_data() {
  QTest::addColumn<QString>("envUser");  // "-" leaves the variable unset
  QTest::addColumn<QString>("envPassword");
  QTest::addColumn<QString>("fileAt");  // "explicit", "xdg", "home" or "none"
  QTest::addColumn<QByteArray>("fileText");
  QTest::addColumn<QString>("user");
  QTest::addColumn<QString>("password");
  QTest::addColumn<QString>("source");  // "<file>" stands for the file's path

  // Indexed by CredentialsFileAt, so the order must follow that enum: CREDENTIALS_FILE_CONFIG is 1
  // and gives "xdg". A new enum value needs its word here and a branch in answers().
  static const char* const where[] = {"explicit", "xdg", "home", "none"};
  for (const CredentialsAnswer& c : credentials_answers)
    QTest::addRow("%s", c.name) << unsetOr(c.env_user) << unsetOr(c.env_password)
                                << where[c.file_at] << QByteArray(c.file_text)
                                << QString::fromUtf8(c.user) << QString::fromUtf8(c.password)
                                << QString::fromUtf8(c.source);
}

void TestCredentials::answers() {
  QFETCH(QString, envUser);
  QFETCH(QString, envPassword);
  QFETCH(QString, fileAt);
  QFETCH(QByteArray, fileText);
  QFETCH(QString, user);
  QFETCH(QString, password);
  QFETCH(QString, source);

  QTemporaryDir home;
  QVERIFY(home.isValid());
  QProcessEnvironment env = cleanEnvironment(home);
  // An empty envUser is still inserted: the row "environment, set but empty" expects user=[]
  // although the file says file_user.
  if (envUser != QLatin1String("-")) env.insert(QStringLiteral("QUILLETSOFT_DB_USER"), envUser);
  if (envPassword != QLatin1String("-"))
    env.insert(QStringLiteral("QUILLETSOFT_DB_PASSWORD"), envPassword);

  QString folder;
  // Stays empty when the case has no file; the steps below use that to decide whether to write
  // one.
  QString path;
  if (fileAt == QLatin1String("explicit")) {
    path = home.filePath(QStringLiteral("secrets/menu.cred"));
    env.insert(QStringLiteral("QUILLETSOFT_CREDENTIALS_FILE"), path);
  } else if (fileAt == QLatin1String("xdg")) {
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("xdg")));
    path = home.filePath(QStringLiteral("xdg/QuilletSoft/credentials"));
  } else if (fileAt == QLatin1String("home")) {
    // No variable is set here: HOME alone must lead the library to the file.
    path = home.filePath(QStringLiteral(".config/QuilletSoft/credentials"));
  } else {
    env.insert(QStringLiteral("QUILLETSOFT_CREDENTIALS_FILE"),
               home.filePath(QStringLiteral("nothing-here")));
  }
  // The source text names the file looked for even when it is missing, so that case needs a path
  // too.
  const QString fileNamed = path.isEmpty() ? home.filePath(QStringLiteral("nothing-here")) : path;
  if (!path.isEmpty()) {
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    writeFile(path, fileText);
  }

  // The brackets make spaces visible: the CR LF row expects password=[ sp ace ], with both outer
  // spaces kept. same=1 means that a second call returned the same pointers.
  const QString expected = QStringLiteral("user=[%1]\npassword=[%2]\nsame=1\n").arg(user, password);
  // Whichever function is called first in a process must not change the answers, so each order
  // gets its own probe.
  for (const QStringList& args : {QStringList{}, QStringList{"password-first"}}) {
    const Run run = probe(env, args);
    QCOMPARE(run.out, expected);
    QCOMPARE(run.err, QString());
  }
  // Where they came from, for a refused login's message: names, never values.
  const Run told = probe(env, {QStringLiteral("source")});
  // Section 1 is all that follows "source=", including the closing line end. The strings printed
  // before it are left out.
  QCOMPARE(told.out.section(QStringLiteral("source="), 1),
           QStringLiteral("[%1]\n").arg(source.replace(QLatin1String("<file>"), fileNamed)));
}

void TestCredentials::refusesFileOthersCanRead_data() {
  QTest::addColumn<int>("perms");
  // The owner may read and write in each row, so only the added bits, 0640 here, can cause the
  // refusal.
  QTest::addRow("group may read") << int(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
  QTest::addRow("others may read") << int(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
  QTest::addRow("everyone may read")
      << int(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

void TestCredentials::refusesFileOthersCanRead() {
  QFETCH(int, perms);
  QTemporaryDir home;
  QVERIFY(home.isValid());
  const QString path = home.filePath(QStringLiteral("credentials"));
  writeFile(path, "user=secret_user_x\npassword=secret_pass_y\n", QFile::Permissions(perms));
  QProcessEnvironment env = cleanEnvironment(home);
  env.insert(QStringLiteral("QUILLETSOFT_CREDENTIALS_FILE"), path);

  const Run run = probe(env);
  QCOMPARE(run.out, QStringLiteral("user=[]\npassword=[]\nsame=1\n"));
  // The probe calls each string's function twice, yet the refusal must be reported on one line
  // only.
  QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
  QVERIFY2(run.err.contains(path), qPrintable(run.err));
  QVERIFY2(run.err.contains(QStringLiteral("grupo ou por outros")), qPrintable(run.err));
  // Both strings in the file contain "secret", so this one search covers the user and the
  // password.
  QVERIFY(!run.err.contains(QStringLiteral("secret")));
}

// Besides what others may read: what others may write, and what is no file
// of this user at all. Each is refused at once, without its strings.
void TestCredentials::refusesWhatIsNotTheUsersOwnFile_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("reason");
  QTest::addRow("group may write") << "mode 620"
                                   << "grupo ou por outros";
  QTest::addRow("others may write") << "mode 602"
                                    << "grupo ou por outros";
  QTest::addRow("another user's file") << "other owner"
                                       << "outro utilizador";
  QTest::addRow("FIFO") << "fifo"
                        << "não é um ficheiro normal";
  QTest::addRow("folder") << "folder"
                          << "não é um ficheiro normal";
}

void TestCredentials::refusesWhatIsNotTheUsersOwnFile() {
  QFETCH(QString, kind);
  QFETCH(QString, reason);
  QTemporaryDir home;
  QVERIFY(home.isValid());
  const QString path = home.filePath(QStringLiteral("credentials"));
  const QByteArray secrets("user=secret_user_x\npassword=secret_pass_y\n");
  const QByteArray native = QFile::encodeName(path);
  if (kind == QLatin1String("fifo")) {
    // Mode 0600 leaves the file type as the only ground for refusal. Nothing ever writes to the
    // FIFO, so an ordinary blocking open for reading would hang.
    QCOMPARE(::mkfifo(native.constData(), 0600), 0);
  } else if (kind == QLatin1String("folder")) {
    // The folder's mode follows the umask and may let others read it, but the reason expected is
    // still that it is no normal file.
    QVERIFY(QDir().mkpath(path));
  } else {
    writeFile(path, secrets);
    if (kind == QLatin1String("mode 620")) QCOMPARE(::chmod(native.constData(), 0620), 0);
    if (kind == QLatin1String("mode 602")) QCOMPARE(::chmod(native.constData(), 0602), 0);
    if (kind == QLatin1String("other owner")) {
      if (::geteuid() != 0) QSKIP("only root can give a file to another user");
      // The mode stays 0600, so only the owner is wrong. Root can read the file anyway, so the
      // refusal cannot come from a failed open.
      QCOMPARE(::chown(native.constData(), 65534, 65534), 0);
    }
  }
  QProcessEnvironment env = cleanEnvironment(home);
  env.insert(QStringLiteral("QUILLETSOFT_CREDENTIALS_FILE"), path);

  QElapsedTimer timer;
  timer.start();
  const Run run = probe(env, {QStringLiteral("problem")});
  // The limit is below the 10 s that probe() waits, so a hang is reported here with its time.
  QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed()) + " ms"));
  QVERIFY2(run.out.startsWith(QStringLiteral("user=[]\npassword=[]\nsame=1\nproblem=[")),
           qPrintable(run.out));
  // The line on stderr and the problem text must each name the file and the reason, without its
  // strings.
  for (const QString& told : {run.err, run.out.section(QStringLiteral("problem="), 1)}) {
    QVERIFY2(told.contains(path), qPrintable(told));
    QVERIFY2(told.contains(reason), qPrintable(told));
    QVERIFY(!told.contains(QStringLiteral("secret")));
  }
  QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
}

void TestCredentials::saysWhyTheStringsAreEmpty_data() {
  QTest::addColumn<QString>("envUser");      // "-" leaves the variable unset
  QTest::addColumn<QByteArray>("fileText");  // null: no file
  QTest::addColumn<QString>("problem");      // "<file>" stands for the file's path

  for (const CredentialsProblem& c : credentials_problems)
    QTest::addRow("%s", c.name) << unsetOr(c.env_user) << QByteArray(c.file_text)
                                << QString::fromUtf8(c.problem);
}

void TestCredentials::saysWhyTheStringsAreEmpty() {
  QFETCH(QString, envUser);
  QFETCH(QByteArray, fileText);
  QFETCH(QString, problem);
  QTemporaryDir home;
  QVERIFY(home.isValid());
  const QString path = home.filePath(QStringLiteral("credentials"));
  const Run run =
      probeWithFile(home, path, fileText, envUser, QStringLiteral("-"), QStringLiteral("problem"));
  // Only the end is compared, because the user and password lines come first. For "both strings
  // found" the end is problem=[].
  QVERIFY2(run.out.endsWith(
               QStringLiteral("problem=[%1]\n").arg(QString(problem).replace("<file>", path))),
           qPrintable(run.out));
  // Unlike a refused file, a missing or incomplete one is not reported on stderr.
  QCOMPARE(run.err, QString());
}

void TestCredentials::saysWhereTheStringsCameFrom_data() {
  QTest::addColumn<QString>("envUser");  // "-" leaves the variable unset
  QTest::addColumn<QString>("envPassword");
  QTest::addColumn<QByteArray>("fileText");  // null: no file
  QTest::addColumn<QString>("source");       // "<file>" stands for the file's path

  for (const CredentialsSource& c : credentials_sources)
    QTest::addRow("%s", c.name) << unsetOr(c.env_user) << unsetOr(c.env_password)
                                << QByteArray(c.file_text) << QString::fromUtf8(c.source);
}

void TestCredentials::saysWhereTheStringsCameFrom() {
  QFETCH(QString, envUser);
  QFETCH(QString, envPassword);
  QFETCH(QByteArray, fileText);
  QFETCH(QString, source);
  QTemporaryDir home;
  QVERIFY(home.isValid());
  const QString path = home.filePath(QStringLiteral("credentials"));
  const Run run =
      probeWithFile(home, path, fileText, envUser, envPassword, QStringLiteral("source"));
  const QString said = run.out.section(QStringLiteral("source="), 1);
  QCOMPARE(said, QStringLiteral("[%1]\n").arg(QString(source).replace("<file>", path)));
  // Only the source text is searched, since the probe prints the strings themselves in the lines
  // before it.
  QVERIFY2(!said.contains(QStringLiteral("secret")), qPrintable(said));
}

// No display is needed. The moc include below belongs here because the Q_OBJECT class is defined
// in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCredentials)
#include "tst_Credentials.moc"
