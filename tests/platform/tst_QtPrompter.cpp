// The program's real message boxes, shown offscreen and answered as a user
// answers them: what they show and what they return.
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ShownText.h"
#include "TestMain.h"
#include "platform/QtPrompter.h"

using namespace qs;
using namespace qs::test;

class TestQtPrompter : public QObject {
  Q_OBJECT

 private slots:
  // The boxes' title is compared with this name in the test below, so the two strings have to stay
  // the same.
  void initTestCase() { QApplication::setApplicationName(QStringLiteral("QuilletSoft Menu")); }
  void boxesShowTheirTextAsItIs_data();
  void boxesShowTheirTextAsItIs();
};

void TestQtPrompter::boxesShowTheirTextAsItIs_data() {
  QTest::addColumn<bool>("question");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("answer");  // the button clicked
  QTest::addColumn<bool>("yes");        // what question() returns
  QTest::addRow("message with markup") << false << "<b>x</b>"
                                       << "OK" << false;
  QTest::addRow("message with a picture") << false << "Servidor <img src=\"logo.png\"> desconhecido"
                                          << "OK" << false;
  QTest::addRow("question with markup, Sim") << true << "<b>x</b> & <i>y</i>?"
                                             << "Sim" << true;
  QTest::addRow("question with markup, Não") << true << "<b>x</b>?"
                                             << "Não" << false;
  QTest::addRow("Escape answers Não") << true << "Continuar ?"
                                      << "Escape" << false;
  QTest::addRow("Enter answers Sim") << true << "Continuar ?"
                                     << "Enter" << true;
}

// Text from the station files or the database shows in a box exactly as it
// is stored, never read as markup.
void TestQtPrompter::boxesShowTheirTextAsItIs() {
  QFETCH(bool, question);
  QFETCH(QString, text);
  QFETCH(QString, answer);
  QFETCH(bool, yes);
  QString title, shown;
  bool answered = false;
  // question() and message() return only once the box is closed, so the answer is queued first:
  // the zero timer fires in the event loop that runs while the box is open.
  QTimer::singleShot(0, this, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    title = box->windowTitle();
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
      shown = shownText(label);
    if (answer == QLatin1String("Escape") || answer == QLatin1String("Enter")) {
      QTest::keyClick(box, answer == QLatin1String("Escape") ? Qt::Key_Escape : Qt::Key_Return);
      answered = true;
      return;
    }
    // Qt marks a button's shortcut letter with '&', so the mark is taken out before comparing:
    // "&Sim" matches "Sim".
    for (QAbstractButton* b : box->buttons())
      if (b->text().remove('&') == answer) {
        QTest::mouseClick(b, Qt::LeftButton);
        answered = true;
      }
    // With no matching button the box would stay open and the call would not return. reject()
    // closes it, answered stays false and the test fails at its first check.
    if (!answered) box->reject();
  });
  QtPrompter prompter;
  // A message has no answer to give, so result keeps this false, which is why the message rows
  // have false in the yes column.
  bool result = false;
  if (question)
    result = prompter.question(text);
  else
    prompter.message(text);
  // Checked first: if the box was not found or not answered, the values below say nothing about
  // it.
  QVERIFY(answered);
  QCOMPARE(title, QStringLiteral("QuilletSoft Menu"));
  QCOMPARE(shown, text);
  QCOMPARE(result, yes);
}

QS_TEST_MAIN(TestQtPrompter)
#include "tst_QtPrompter.moc"
