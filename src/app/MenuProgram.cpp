/*
 * Runs the menu from its command line to its exit code. The arguments are first parsed without any
 * application object, which decides between a windowless answer (help, version, station check) and
 * the full program. The full program parses again once QApplication has taken out its own options,
 * then sets up the log, the services and the forms, in that order, and enters the event loop.
 * Command line errors give 2, a station that cannot start gives 1.
 */
#include "app/MenuProgram.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "app/FirstFrameReport.h"
#include "app/MenuCommandLine.h"
#include "app/MenuForms.h"
#include "log/DiagnosticLog.h"
#include "log/LogCategories.h"
#include "platform/Clock.h"
#include "platform/ProcessHardening.h"
#include "platform/ProgramStarter.h"
#include "platform/QtPrompter.h"
#include "station/StationCheck.h"
#include "station/StationRoot.h"

namespace qs {
namespace {

constexpr int kBadCommandLine = 2;

void print(std::FILE* to, const QString& text) {
  std::fputs(text.toUtf8().constData(), to);
  std::fputc('\n', to);
}

int refuse(const Variant& variant, const QString& error) {
  print(stderr, QStringLiteral("%1: %2").arg(variant.programName, error));
  print(stderr, QStringLiteral("Veja %1 --help.").arg(variant.programName));
  return kBadCommandLine;
}

// The check has to run before its report and failure text are read. The report is printed in
// either case, so the lines leading up to a failure can be seen.
int checkStation(const Variant& variant, const StationRoot& root) {
  StationCheck check(variant, root);
  const bool canStart = check.run();
  print(stdout,
        QStringLiteral("Raiz do posto: %1%2")
            .arg(root.path(),
                 QFileInfo(root.path()).isDir() ? QString() : QStringLiteral(" (não existe)")));
  for (const QString& line : check.report()) print(stdout, line);
  if (!canStart) {
    // Standard output may be buffered while standard error is not; without the flush the failure
    // could appear ahead of the report when both go to the same place.
    std::fflush(stdout);
    print(stderr, QStringLiteral("O posto não pode arrancar: %1").arg(check.failure()));
    return 1;
  }
  print(stdout, QStringLiteral("O posto pode arrancar."));
  return 0;
}

// Help, version and the station check: no window, no display needed.
int runWithoutWindow(int argc, char** argv, const Variant& variant) {
  QCoreApplication app(argc, argv);
  // No log here: the program's own lines would only clutter the answer.
  QLoggingCategory::setFilterRules(QStringLiteral("qs.*=false"));
  QCoreApplication::setApplicationName(QString::fromUtf8(kApplicationTitle));
  // Parsed afresh here, so an option mistyped in the first pass ends in a refusal at this point.
  MenuCommandLine commandLine(variant);
  if (!commandLine.parse(QCoreApplication::arguments()))
    return refuse(variant, commandLine.errorText());
  if (commandLine.helpAsked()) {
    std::fputs(commandLine.helpText().toUtf8().constData(), stdout);
    return 0;
  }
  if (commandLine.versionAsked()) {
    print(stdout, commandLine.versionText());
    return 0;
  }
  return checkStation(variant, commandLine.root());
}

}  // namespace

int runMenuProgram(int argc, char** argv, const Variant& variant) {
  ProcessHardening::apply();
  {
    // QApplication needs a display, so this pass works on the raw arguments. Qt's options are
    // still among them: "-platform offscreen" makes the parse fail, yet the program goes on
    // because only Qt's names were unknown.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    MenuCommandLine commandLine(variant);
    const bool understood = commandLine.parse(arguments);
    // A mistyped option is refused here, where no display is needed yet.
    if (!commandLine.wantsWindow() || (!understood && !commandLine.onlyQtOptionsUnknown()))
      return runWithoutWindow(argc, argv, variant);
  }

  QApplication app(argc, argv);
  // Every message box takes its title from here.
  QCoreApplication::setApplicationName(QString::fromUtf8(kApplicationTitle));
  MenuCommandLine commandLine(variant);
  // Qt has removed its options by now, so whatever is still unknown is a real error, including a
  // stray word the first pass did not report.
  if (!commandLine.parse(QCoreApplication::arguments()))
    return refuse(variant, commandLine.errorText());
  const StationRoot root = commandLine.root();
  // Before the window: Qt's own warnings while it is made land in the log too.
  const LogSettings log = LogSettings::load(root.settingsFile());
  if (log.level != LogSettings::Level::Off)
    DiagnosticLog::install(logFilePath(root, log, variant), log.level);
  qCInfo(lcStart).noquote() << QStringLiteral("%1 %2 (%3, esquema %4) a arrancar, raiz %5")
                                   .arg(variant.programName, QStringLiteral(QS_PROGRAM_VERSION),
                                        variant.serverBuild ? QStringLiteral("versão servidor")
                                                            : QStringLiteral("posto de trabalho"),
                                        QString::fromLatin1(kMenuVersion), root.path());

  // These three are declared before the forms that are made with them, so they are destroyed after
  // them.
  QtPrompter prompter;
  SystemClock clock;
  ProcessStarter starter;
  MenuForms forms = MenuForms::create(variant, root, prompter, clock, starter);
  std::unique_ptr<MenuGeralForm>& form = forms.form;
  // The form is made with the prompter, so the prompter can be given its parent only once the form
  // exists.
  prompter.setParent(form.get());

  const bool exitAtLogin = qEnvironmentVariable("QUILLETSOFT_EXIT_AT_LOGIN") == QLatin1String("1");
  if (exitAtLogin || FirstFrameReport::asked()) {
    // Connected before the window is shown, so the signal is not missed. The flush lets a program
    // reading through a pipe see the line at once.
    QObject::connect(form.get(), &MenuGeralForm::loginStateReached, &app, [exitAtLogin] {
      std::puts("login-ready");
      std::fflush(stdout);
      // Posted to the event loop instead of called directly: a quit before app.exec() has started
      // would have no effect.
      if (exitAtLogin) QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    });
  }

  if (FirstFrameReport::asked()) {
    MenuGeralForm* window = form.get();
    // Login being ready is not enough; the user field must also hold the focus, so the reported
    // frame is one where typing can begin.
    new FirstFrameReport(window, [window] {
      return window->loginReady() &&
             QApplication::focusWidget() == window->controls().Edit_Utilizador;
    });
  }

  form->show();
  const int code = app.exec();
  form.reset();  // before the schema module it refers to
  qCInfo(lcStart).noquote() << "fim, código" << code;
  return code;
}

}  // namespace qs
