#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "AliasSamples.h"
#include "alias/AliasFile.h"

using namespace qs;

namespace {

QSet<QString> namesIn(const QString& path) {
  QSet<QString> names;
  const AliasConfig config = AliasFile(path).read();
  for (const Alias& a : config.aliases()) names.insert(a.name);
  return names;
}

QString failureOf(QProcess& p) {
  return QStringLiteral("exit %1: %2")
      .arg(p.exitCode())
      .arg(QString::fromUtf8(p.readAllStandardError()));
}

}  // namespace

// Several programs changing one alias file: none loses another's aliases, and
// one killed while it saves never leaves a file that does not parse.
class TestAliasProcesses : public QObject {
  Q_OBJECT

 private slots:
  void twoWritersLoseNothing();
  void killedWhileSavingLeavesAWholeFile();

 private:
  QTemporaryDir dir_;
};

void TestAliasProcesses::twoWritersLoseNothing() {
  const QString path = dir_.filePath(QStringLiteral("two.cfg"));
  AliasFile(path).replaceAlias(mssql(QStringLiteral("QVXGERAL")));

  QProcess a, b;
  a.start(QStringLiteral(ALIAS_WRITER), {"add", path, "A", "200"});
  b.start(QStringLiteral(ALIAS_WRITER), {"add", path, "B", "200"});
  QVERIFY(a.waitForStarted() && b.waitForStarted());
  QVERIFY(a.waitForFinished(240000) && b.waitForFinished(240000));
  QVERIFY2(a.exitStatus() == QProcess::NormalExit && a.exitCode() == 0, qPrintable(failureOf(a)));
  QVERIFY2(b.exitStatus() == QProcess::NormalExit && b.exitCode() == 0, qPrintable(failureOf(b)));

  QSet<QString> expected{QStringLiteral("QVXGERAL")};
  for (int i = 0; i < 200; ++i)
    expected << QStringLiteral("A%1").arg(i) << QStringLiteral("B%1").arg(i);
  const QSet<QString> names = namesIn(path);
  QCOMPARE(names.size(), 401);
  QCOMPARE(names, expected);
}

void TestAliasProcesses::killedWhileSavingLeavesAWholeFile() {
  const QString path = dir_.filePath(QStringLiteral("killed.cfg"));
  // A file of some size, so that a save is long enough to be interrupted.
  AliasFile(path).update([](AliasConfig& config) {
    for (int i = 0; i < 4000; ++i) config.addAlias(mssql(QStringLiteral("BASE%1").arg(i)));
  });
  QSet<QString> before = namesIn(path);
  const qsizetype initial = before.size();

  for (int round = 0; round < 30; ++round) {
    QProcess writer;
    writer.start(QStringLiteral(ALIAS_WRITER), {"loop", path, "L"});
    QVERIFY(writer.waitForStarted());
    // Once it has saved, kill it at a varied moment of the next saves.
    QVERIFY2(writer.waitForReadyRead(30000), qPrintable(failureOf(writer)));
    QThread::msleep(static_cast<unsigned long>((round * 7) % 45));
    QVERIFY2(writer.state() == QProcess::Running, qPrintable(failureOf(writer)));
    writer.kill();  // SIGKILL; on Windows TerminateProcess
    QVERIFY(writer.waitForFinished());
    QCOMPARE(writer.exitStatus(), QProcess::CrashExit);

    QSet<QString> after;
    try {
      after = namesIn(path);
    } catch (const Error& e) {
      QFAIL(qPrintable(QStringLiteral("round %1: %2").arg(round).arg(e.text())));
    }
    QVERIFY2(after.contains(before),
             qPrintable(QStringLiteral("round %1 lost aliases").arg(round)));
    before = after;
  }
  // Every writer saved at least once before it was killed.
  QVERIFY(before.size() >= initial + 30);

  // Whatever lock the last one left behind, a normal change goes through.
  AliasFile file(path);
  file.replaceAlias(mssql(QStringLiteral("AFTER")));
  QVERIFY(file.find(QStringLiteral("AFTER")));
  QCOMPARE(namesIn(path).size(), before.size() + 1);
}

QTEST_GUILESS_MAIN(TestAliasProcesses)
#include "tst_AliasProcesses.moc"
