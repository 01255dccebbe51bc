// The start of both programs: what they hold in memory never reaches a core
// file, a crash dump or another program of the same user.
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif
#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

#include "platform/ProcessHardening.h"

using namespace qs;

class TestProcessHardening : public QObject {
  Q_OBJECT

 private slots:
#ifdef Q_OS_LINUX
  void processIsNotDumpableAfterTheStart() {
    // A program is dumpable as it starts, unless the system says otherwise.
    if (::prctl(PR_GET_DUMPABLE) != 1) QSKIP("this process started not dumpable");
    ProcessHardening::apply();
    QCOMPARE(::prctl(PR_GET_DUMPABLE), 0);
  }
#endif

#ifdef Q_OS_WIN
  // No box of the system's when a program crashes.
  void noCrashBoxAfterTheStart() {
    ProcessHardening::apply();
    QVERIFY(::GetErrorMode() & SEM_NOGPFAULTERRORBOX);
    QVERIFY(::GetErrorMode() & SEM_FAILCRITICALERRORS);
  }

  // A crash ends the program at once with the exception's code: no crash
  // handler (Windows Error Reporting, Wine's debugger) gets to dump it.
  void aCrashEndsAtOnceWithoutADump() {
    QProcess crash;
    crash.setProgram(QStringLiteral(QS_HARDENED_CRASH));
    QElapsedTimer timer;
    timer.start();
    crash.start();
    QVERIFY2(crash.waitForFinished(30000), "the crashed program did not end");
    QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(quint32(crash.exitCode()), quint32(EXCEPTION_ACCESS_VIOLATION));
    const QByteArray said = crash.readAllStandardError() + crash.readAllStandardOutput();
    QVERIFY2(said.isEmpty(), said.constData());
  }
#endif
};

QTEST_GUILESS_MAIN(TestProcessHardening)
#include "tst_ProcessHardening.moc"
