// The progress dialog of a long copy: hidden while a copy is quick, then the
// file, the bytes and the speed; its Cancel button and Escape break a real
// copy off with the old program kept.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "TestMain.h"
#include "update/CopyProgressDialog.h"
#include "update/FileCopy.h"

using namespace qs;

namespace {

constexpr qint64 kMB = 1024 * 1024;

// Returns a marker such as "<no LabelBytes>" when no child has that name, so a renamed label fails
// the comparison with its name shown instead of crashing on a null pointer.
QString labelText(const CopyProgressDialog& dialog, const char* name) {
  auto* label = dialog.findChild<QLabel*>(name);
  return label ? label->text() : QStringLiteral("<no %1>").arg(name);
}

}  // namespace

class TestCopyProgressDialog : public QObject {
  Q_OBJECT

 private slots:
  // The unit is chosen from the byte count before rounding: 1048575 bytes is still below one MB,
  // so it is shown in KB, and 1023.999 rounds to "1024 KB". One byte more gives "1,0 MB", with a
  // decimal comma whatever the locale of the machine.
  void sizeText_data() {
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addRow("nothing") << qint64(0) << "0 KB";
    QTest::addRow("a piece") << qint64(8192) << "8 KB";
    QTest::addRow("just under a MB") << kMB - 1 << "1024 KB";
    QTest::addRow("one MB") << kMB << "1,0 MB";
    QTest::addRow("a large module") << 256 * kMB + kMB / 2 << "256,5 MB";
  }
  void sizeText() {
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(CopyProgressDialog::sizeText(bytes), text);
  }

  // The large second argument keeps the dialog hidden through both steps, even the one that
  // reaches the full size. The closing end() must also cope with a dialog that was never shown.
  void quickCopyShowsNothing() {
    CopyProgressDialog dialog(nullptr, 60000);
    dialog.begin("Nucleus.exe", 3 * kMB);
    QVERIFY(dialog.advance(kMB, 3 * kMB));
    QVERIFY(dialog.advance(3 * kMB, 3 * kMB));
    QVERIFY(!dialog.isVisible());
    dialog.end();
    QVERIFY(!dialog.isVisible());
  }

  // With 0 as the second argument the first advance() already shows the dialog. Half of 3 MB is
  // done, so the bar stands at 500, which means it counts in thousandths, not per cent.
  void longCopyShowsFileBytesAndSpeed() {
    CopyProgressDialog dialog(nullptr, 0);
    dialog.begin("Nucleus.exe", 3 * kMB);
    QVERIFY(dialog.advance(3 * kMB / 2, 3 * kMB));
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
    QCOMPARE(labelText(dialog, "LabelFicheiro"), "A copiar Nucleus.exe");
    QCOMPARE(labelText(dialog, "LabelBytes"), "1,5 MB de 3,0 MB");
    // The speed depends on the machine, so the test checks just the ending that "KB/s" and "MB/s"
    // share.
    QVERIFY2(labelText(dialog, "LabelVelocidade").endsWith("B/s"),
             qPrintable(labelText(dialog, "LabelVelocidade")));
    QCOMPARE(dialog.findChild<QProgressBar*>("BarraCopia")->value(), 500);
    dialog.end();
    QVERIFY(!dialog.isVisible());
  }

  void ownerIsActiveAgainWhenTheDialogHides() {
    QWidget owner;
    owner.show();
    owner.activateWindow();
    // The window system activates windows asynchronously, so each change of active window is
    // waited for rather than compared at once.
    QTRY_COMPARE(QApplication::activeWindow(), &owner);
    CopyProgressDialog dialog(&owner, 0);
    dialog.begin("Nucleus.exe", 2 * kMB);
    QVERIFY(dialog.advance(kMB, 2 * kMB));
    QTRY_COMPARE(QApplication::activeWindow(), &dialog);
    dialog.end();
    QTRY_COMPARE(QApplication::activeWindow(), &owner);
  }

  void cancelBreaksARealCopyOff_data() {
    QTest::addColumn<bool>("escape");
    QTest::addRow("Cancel button") << false;
    QTest::addRow("Escape") << true;
  }
  void cancelBreaksARealCopyOff() {
    QFETCH(bool, escape);
    QTemporaryDir dir;
    const QString source = QDir(dir.path()).filePath("Nucleus.Exe");
    const QString programs = QDir(dir.path()).filePath("Programas");
    QDir().mkpath(programs);
    {
      // The inner block closes both files before the copy starts, so their buffered bytes are on
      // disk by then.
      QFile file(source);
      QVERIFY(file.open(QIODevice::WriteOnly));
      QVERIFY(file.write(QByteArray(4 * kMB, 'n')) == 4 * kMB);
      QFile old(QDir(programs).filePath("Nucleus.Exe"));
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write("old");
    }
    CopyProgressDialog dialog(nullptr, 0);
    FileCopy copy(8192);
    copy.setProgress(&dialog);
    // Runs inside the copy, at the first repaint of the shown dialog.
    QTimer::singleShot(0, &dialog, [&] {
      // A failed check in here leaves the lambda alone, not the test; the copy would then run on
      // uncancelled and the checks after it would fail.
      QVERIFY(dialog.isVisible());
      if (escape)
        QTest::keyClick(&dialog, Qt::Key_Escape);
      else
        QTest::mouseClick(dialog.findChild<QPushButton*>("BotCancelar"), Qt::LeftButton);
    });
    QVERIFY(!copy.copy(source, programs));
    QVERIFY(dialog.cancelled());
    QVERIFY(!dialog.isVisible());
    // Hidden files are listed too, so a partial copy left under another name would show up here.
    QCOMPARE(QDir(programs).entryList(QDir::Files | QDir::Hidden), QStringList{"Nucleus.Exe"});
    QFile old(QDir(programs).filePath("Nucleus.Exe"));
    QVERIFY(old.open(QIODevice::ReadOnly));
    // The name alone proves little, as the new program has the same one; the content shows that
    // the old file was not overwritten.
    QCOMPARE(old.readAll(), QByteArray("old"));

    // The next copy starts afresh.
    copy.setProgress(nullptr);
    // The dialog is still marked as cancelled from the copy above; begin() has to clear that, or a
    // reused dialog would stop the next copy at once.
    dialog.begin("Nucleus.Exe", 1);
    QVERIFY(!dialog.cancelled());
  }
};

QS_TEST_MAIN(TestCopyProgressDialog)
#include "tst_CopyProgressDialog.moc"
