// The start of both programs: what they hold in memory never reaches a core
// file or another program of the same user.
#include <QTest>

#include <sys/prctl.h>

#include "platform/ProcessHardening.h"

using namespace qs;

class TestProcessHardening : public QObject {
  Q_OBJECT

 private slots:
  void processIsNotDumpableAfterTheStart() {
    // A program is dumpable as it starts, unless the system says otherwise.
    if (::prctl(PR_GET_DUMPABLE) != 1) QSKIP("this process started not dumpable");
    ProcessHardening::apply();
    QCOMPARE(::prctl(PR_GET_DUMPABLE), 0);
  }
};

QTEST_GUILESS_MAIN(TestProcessHardening)
#include "tst_ProcessHardening.moc"
