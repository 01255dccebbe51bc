// A stand-in for a business module: a window titled with its own file name
// that shows the handover rows the menu left for this computer.
//
// With QS_DEMO_MODULE_REPORT naming a file, it also writes there what it
// shows, the folder it was started in, the station root its environment
// names and which of the central login's variables it was given, and ends:
// the tests' way of seeing what a program started by the menu found.

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <exception>

#include "HandoverSummary.h"
#include "station/CentralCredentials.h"
#include "station/StationRoot.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();

  const QString key = qs::HandoverSummary::applicationKeyFor(name);
  QString text;
  try {
    const qs::StationRoot root =
        qs::HandoverSummary::rootFor(app.arguments(), QCoreApplication::applicationDirPath());
    const QStringList rows = qs::HandoverSummary::read(root, key);
    text = rows.isEmpty() ? QStringLiteral("No handover row for this computer.")
                          : QStringLiteral("Handover rows for this computer:\n") + rows.join('\n');
  } catch (const std::exception& error) {
    // Shown, not thrown: the demo module has nothing else to do.
    text = QStringLiteral("Cannot read the handover row:\n") + QString::fromUtf8(error.what());
  }

  QWidget window;
  window.setObjectName(QStringLiteral("DemoModule"));
  window.setWindowTitle(name);
  auto* layout = new QVBoxLayout(&window);
  auto* title =
      new QLabel(key.isEmpty() ? name : name + QStringLiteral("  (") + key + ')', &window);
  title->setObjectName(QStringLiteral("Label_Module"));
  QFont font = title->font();
  font.setPointSize(font.pointSize() * 2);
  title->setFont(font);
  auto* rows = new QPlainTextEdit(text, &window);
  rows->setObjectName(QStringLiteral("Memo_Handover"));
  rows->setReadOnly(true);
  layout->addWidget(title);
  layout->addWidget(rows);
  window.resize(520, 260);
  window.show();

  const QString report = qEnvironmentVariable("QS_DEMO_MODULE_REPORT");
  if (!report.isEmpty()) {
    QSaveFile file(report);
    QStringList given;
    for (const QString& variable : qs::CentralCredentials::variableNames())
      if (qEnvironmentVariableIsSet(variable.toLatin1().constData())) given << variable;
    const QByteArray bytes =
        (QStringLiteral("program: ") + name + '\n' + QStringLiteral("folder: ") +
         QDir::currentPath() + '\n' + QStringLiteral("arguments: ") +
         app.arguments().mid(1).join(' ') + '\n' + QStringLiteral("root: ") +
         qEnvironmentVariable(qs::StationRoot::kEnvironmentVariable) + '\n' +
         QStringLiteral("login variables: ") + given.join(' ') + '\n' + text + '\n')
            .toUtf8();
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    QTimer::singleShot(0, &app, [&app, written] { app.exit(written ? 0 : 1); });
  }
  return app.exec();
}
