#include "app/MenuProgram.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "app/MenuForms.h"
#include "platform/Clock.h"
#include "platform/ProgramStarter.h"
#include "platform/QtPrompter.h"
#include "station/StationRoot.h"

namespace qs {

int runMenuProgram(int argc, char** argv, const Variant& variant) {
  QApplication app(argc, argv);
  // Every message box takes its title from here.
  QCoreApplication::setApplicationName(QString::fromUtf8(kApplicationTitle));
  const StationRoot root = StationRoot::fromArguments(QCoreApplication::arguments());

  QtPrompter prompter;
  SystemClock clock;
  ProcessStarter starter;
  MenuForms forms = MenuForms::create(variant, root, prompter, clock, starter);
  std::unique_ptr<MenuGeralForm>& form = forms.form;
  prompter.setParent(form.get());

  if (qEnvironmentVariable("QUILLETSOFT_EXIT_AT_LOGIN") == QLatin1String("1")) {
    QObject::connect(form.get(), &MenuGeralForm::loginStateReached, &app, [] {
      std::puts("login-ready");
      std::fflush(stdout);
      QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    });
  }

  form->show();
  const int code = app.exec();
  form.reset();  // before the schema module it refers to
  return code;
}

}  // namespace qs
