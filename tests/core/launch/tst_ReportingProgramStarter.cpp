#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "RecordingPrompter.h"
#include "launch/ReportingProgramStarter.h"

using namespace qs;

namespace {

// A starter that answers as told, with the system's text of a failure when
// it has one, as the Windows shell's starter does.
class AnsweringStarter : public ProgramStarter {
 public:
  bool start(const QString&, const QString&, const QStringList&, const StartEnvironment&) override {
    return succeed;
  }
  QString failureText() const override { return text; }
  bool succeed = false;
  QString text;
};

}  // namespace

// What the user is told when a module does not start: one message, with the
// system's text when the starter has one (the shell shows none of its own).
class TestReportingProgramStarter : public QObject {
  Q_OBJECT

 private slots:
  void oneMessageWithTheSystemsText_data();
  void oneMessageWithTheSystemsText();
};

void TestReportingProgramStarter::oneMessageWithTheSystemsText_data() {
  QTest::addColumn<bool>("succeed");
  QTest::addColumn<QString>("systemText");
  QTest::addColumn<QStringList>("messages");  // "<path>" stands for the program's path

  const QString prefix = QStringLiteral("Não foi possível iniciar o programa <path>: ");
  QTest::addRow("the system's text")
      << false << QStringLiteral("O sistema não consegue encontrar o ficheiro especificado.")
      << QStringList{prefix + "O sistema não consegue encontrar o ficheiro especificado."};
  QTest::addRow("no text from the system: what the file tells")
      << false << QString() << QStringList{prefix + "o ficheiro não existe."};
  QTest::addRow("a start that works") << true << QString() << QStringList{};
}

void TestReportingProgramStarter::oneMessageWithTheSystemsText() {
  QFETCH(bool, succeed);
  QFETCH(QString, systemText);
  QFETCH(QStringList, messages);

  QTemporaryDir dir;
  AnsweringStarter answering;
  answering.succeed = succeed;
  answering.text = systemText;
  RecordingPrompter prompter;
  ReportingProgramStarter starter(answering, prompter);
  QCOMPARE(starter.start(dir.path(), QStringLiteral("Ledger.exe")), succeed);
  const QString path = QDir::toNativeSeparators(dir.filePath(QStringLiteral("Ledger.exe")));
  messages.replaceInStrings(QStringLiteral("<path>"), path);
  QCOMPARE(prompter.events,
           messages.isEmpty() ? QStringList{} : QStringList{"message: " + messages.first()});
}

QTEST_GUILESS_MAIN(TestReportingProgramStarter)
#include "tst_ReportingProgramStarter.moc"
