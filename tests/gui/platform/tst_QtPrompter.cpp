// The program's real message boxes, shown offscreen and answered as a user
// answers them: what they show and what they return.
#include <QApplication>
#include <QCloseEvent>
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
  // The program's own name, as the window gives it: the boxes' title is not it.
  void initTestCase() { QApplication::setApplicationName(QStringLiteral("QuilletSoftMenu")); }
  void boxesShowTheirTextAsItIs_data();
  void boxesShowTheirTextAsItIs();
};

void TestQtPrompter::boxesShowTheirTextAsItIs_data() {
  QTest::addColumn<QString>("kind");  // message, error or question
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("answer");  // a button or a key; "Close, ..." closes first
  QTest::addColumn<bool>("yes");        // what question() returns
  QTest::addColumn<int>("icon");
  const int none = QMessageBox::NoIcon;
  const int error = QMessageBox::Critical;
  const int asks = QMessageBox::Question;
  QTest::addRow("message with markup") << "message"
                                       << "<b>x</b>"
                                       << "OK" << false << none;
  QTest::addRow("message with a picture") << "message"
                                          << "Servidor <img src=\"logo.png\"> desconhecido"
                                          << "OK" << false << none;
  QTest::addRow("message closed") << "message"
                                  << "Empresa Inexistente : 7"
                                  << "Close" << false << none;
  QTest::addRow("error with markup") << "error"
                                     << "<b>no such table</b>"
                                     << "OK" << false << error;
  QTest::addRow("question with markup, Sim") << "question"
                                             << "<b>x</b> & <i>y</i>?"
                                             << "Sim" << true << asks;
  QTest::addRow("question with markup, Não") << "question"
                                             << "<b>x</b>?"
                                             << "Não" << false << asks;
  QTest::addRow("Escape answers Não") << "question"
                                      << "Continuar ?"
                                      << "Escape" << false << asks;
  QTest::addRow("Enter answers Sim") << "question"
                                     << "Continuar ?"
                                     << "Enter" << true << asks;
  // A close from the title bar leaves the question open: Enter then answers it.
  QTest::addRow("a closed question stays, then Enter answers Sim")
      << "question"
      << "Continuar ?"
      << "Close, Enter" << true << asks;
}

// Text from the station files or the database shows in a box exactly as it
// is stored, never read as markup; each kind of box wears its own icon, and
// a question is answered only by its buttons and keys.
void TestQtPrompter::boxesShowTheirTextAsItIs() {
  QFETCH(QString, kind);
  QFETCH(QString, text);
  QFETCH(QString, answer);
  QFETCH(bool, yes);
  QFETCH(int, icon);
  QString title, shown;
  int shownIcon = -1;
  bool answered = false;
  QTimer::singleShot(0, this, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    title = box->windowTitle();
    shownIcon = box->icon();
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
      shown = shownText(label);
    if (answer.startsWith(QLatin1String("Close"))) {
      // As the title bar's button or Alt+F4 asks it.
      QCloseEvent close;
      QApplication::sendEvent(box, &close);
      answered = true;
      answer = answer.mid(answer.indexOf(' ') + 1);
      // A box that went away with the close is answered no further.
      if (!box->isVisible()) answer.clear();
    }
    if (answer == QLatin1String("Escape") || answer == QLatin1String("Enter")) {
      QTest::keyClick(box, answer == QLatin1String("Escape") ? Qt::Key_Escape : Qt::Key_Return);
      answered = true;
    } else {
      for (QAbstractButton* b : box->buttons())
        if (b->text().remove('&') == answer) {
          QTest::mouseClick(b, Qt::LeftButton);
          answered = true;
        }
    }
    // Whatever happened, the test goes on.
    QTimer::singleShot(0, box, [box] { box->done(QMessageBox::Cancel); });
  });
  QtPrompter prompter;
  bool result = false;
  if (kind == QLatin1String("question"))
    result = prompter.question(text);
  else if (kind == QLatin1String("error"))
    prompter.error(text);
  else
    prompter.message(text);
  QVERIFY(answered);
  QCOMPARE(title, QStringLiteral("QuilletSoft, Software Empresarial"));
  QCOMPARE(shown, text);
  QCOMPARE(shownIcon, icon);
  QCOMPARE(result, yes);
}

QS_TEST_MAIN(TestQtPrompter)
#include "tst_QtPrompter.moc"
