// The Linux program starter: a program started from its folder, which is
// its working folder, with its arguments whole, in a session of its own,
// and reaped when it ends, so that no zombie is left while the menu runs.
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "platform/ProgramStarter.h"

using namespace qs;

class TestProgramStarter : public QObject {
  Q_OBJECT

 private slots:
  void startsFromItsFolderAndIsReaped() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath("Programas com espaço");
    QVERIFY(QDir().mkpath(folder));
    const QString program = QDir(folder).filePath("Módulo");
    {
      QFile script(program);
      QVERIFY(script.open(QIODevice::WriteOnly));
      // Its pid, its session, its folder, then each argument on a line.
      script.write(
          "#!/bin/sh\n"
          "{ echo $$; cut -d' ' -f6 /proc/$$/stat; pwd; for a in \"$@\"; do echo \"$a\"; done; }"
          " > started.tmp && mv started.tmp started.txt\n");
    }
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    ProcessStarter starter;
    const QStringList arguments{"a b", "\"quoted\"", "", "; echo no"};
    QVERIFY(starter.start(folder, QFileInfo(program).fileName(), arguments));
    const QString report = QDir(folder).filePath("started.txt");
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(report), 10000);
    QFile file(report);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    QCOMPARE(lines.takeLast(), QString());
    QCOMPARE(lines.size(), 3 + arguments.size());
    const QString pid = lines.takeFirst();
    QVERIFY(lines.takeFirst() != QString::number(::getsid(0)));
    QCOMPARE(QFileInfo(lines.takeFirst()).canonicalFilePath(),
             QFileInfo(folder).canonicalFilePath());
    QCOMPARE(lines, arguments);
    // Gone once it ended: not left as a zombie of this process.
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists("/proc/" + pid), 10000);
  }

  void aProgramThatCannotStartSaysSo_data() {
    QTest::addColumn<QString>("kind");
    QTest::addRow("missing") << "missing";
    QTest::addRow("a folder") << "folder";
    QTest::addRow("not executable") << "text";
  }
  void aProgramThatCannotStartSaysSo() {
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath("Ledger.exe");
    if (kind == "folder") QVERIFY(QDir().mkpath(path));
    if (kind == "text") {
      QFile text(path);
      QVERIFY(text.open(QIODevice::WriteOnly));
      text.write("not a program\n");
    }
    ProcessStarter starter;
    QVERIFY(!starter.start(dir.path(), "Ledger.exe"));
  }
};

QTEST_GUILESS_MAIN(TestProgramStarter)
#include "tst_ProgramStarter.moc"
