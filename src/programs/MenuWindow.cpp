// The window part of the two programs, built as a module of its own
// (QuilletSoftMenuWindow) that the programs load only when a window is
// wanted: --help, --version and --check never load Qt's widget libraries.
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "app/DesktopIdentity.h"
#include "app/FirstFrameReport.h"
#include "app/MenuCommandLine.h"
#include "app/MenuForms.h"
#include "app/MenuProgram.h"
#include "app/MenuWindowModule.h"
#include "app/NoDisplayGuard.h"
#include "app/StartReport.h"
#include "log/DiagnosticLog.h"
#include "log/LogCategories.h"
#include "platform/Clock.h"
#include "platform/ProgramStarter.h"
#include "platform/QtPrompter.h"
#include "station/LogSettings.h"
#include "station/StationRoot.h"

namespace qs {
namespace {

// The application, or one line and exit code 1 when there is no display.
std::unique_ptr<QApplication> makeApplication(int& argc, char** argv, const Variant& variant) {
  const NoDisplayGuard guard(variant.programName);
  return std::make_unique<QApplication>(argc, argv);
}

int runMenuWindow(int argc, char** argv, const Variant& variant) {
  const std::unique_ptr<QApplication> application = makeApplication(argc, argv, variant);
  QApplication& app = *application;
  setDesktopIdentity(variant);
  MenuCommandLine commandLine(variant);
  if (!commandLine.parse(QCoreApplication::arguments()))
    return refuseCommandLine(variant, commandLine.errorText());
  const StationRoot root = commandLine.root();
  // Here, in the module whose code writes every line; before the window, so
  // that Qt's own warnings while it is made land in the log too.
  const LogSettings log = LogSettings::load(root.settingsFile());
  if (log.level != LogSettings::Level::Off)
    DiagnosticLog::install(logFilePath(root, log, variant.programName), log.level);
  qCInfo(lcStart).noquote() << StartReport::programLine(variant, root.path(), log.level);
  qCInfo(lcStart).noquote() << StartReport::systemLine();

  QtPrompter prompter;
  SystemClock clock;
  ProcessStarter starter;
  MenuForms forms = MenuForms::create(variant, root, prompter, clock, starter);
  std::unique_ptr<MenuGeralForm>& form = forms.form;
  prompter.setParent(form.get());

  const bool exitAtLogin = qEnvironmentVariable("QUILLETSOFT_EXIT_AT_LOGIN") == QLatin1String("1");
  if (exitAtLogin || FirstFrameReport::asked()) {
    QObject::connect(form.get(), &MenuGeralForm::loginStateReached, &app, [exitAtLogin] {
      std::puts("login-ready");
      std::fflush(stdout);
      if (exitAtLogin) QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    });
  }

  if (FirstFrameReport::asked()) {
    MenuGeralForm* window = form.get();
    new FirstFrameReport(window, [window] {
      return window->loginReady() &&
             QApplication::focusWidget() == window->controls().Edit_Utilizador;
    });
  }

  form->show();
  // A start the station or the access check refused ends in failure, also
  // for whatever started the program and waits for its end.
  const int loop = app.exec();
  const int code = loop != 0 ? loop : form->exitCode();
  form.reset();  // before the schema module it refers to
  qCInfo(lcStart).noquote() << "fim, código" << code;
  return code;
}

}  // namespace
}  // namespace qs

extern "C" Q_DECL_EXPORT int qs_menu_window_run(int argc, char** argv, const qs::Variant* variant) {
  return qs::runMenuWindow(argc, argv, *variant);
}
