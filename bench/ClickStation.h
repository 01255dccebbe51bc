#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <memory>

#include "FixedClock.h"
#include "RecordingPrompter.h"
#include "TestDatabase.h"
#include "menu/MenuGeralForm.h"
#include "platform/ProgramStarter.h"
#include "platform/Variant.h"
#include "schema/SchemaModule.h"
#include "station/StationRoot.h"

class QToolButton;

namespace qs {

struct Module;

// Starts the module for real, through the program's own starter, counts the
// starts and times the last one.
class CountingStarter : public ProgramStarter {
 public:
  bool start(const QString& folder, const QString& file, const QStringList& arguments,
             const StartEnvironment& environment) override {
    QElapsedTimer timer;
    timer.start();
    const bool ok = processes_.start(folder, file, arguments, environment);
    lastStartMs = timer.nsecsElapsed() / 1e6;
    ok ? ++started : ++failed;
    return ok;
  }
  int started = 0;
  int failed = 0;
  double lastStartMs = 0;

 private:
  ProcessStarter processes_;
};

// One workstation of the click benchmarks, PC-TESTE, on a central database
// of `engine` at "01.009": its station files, and for PostgreSQL the
// settings, the central alias and the test server (whose credentials the
// benchmark puts in the environment before the credential library first
// reads them).
struct ClickStation {
  explicit ClickStation(const QString& engine);
  ~ClickStation();  // the window before its schema module

  // `module` published on the share and installed on each of `computers`
  // at the same version, so that the update step of a click reads and
  // compares and copies nothing; its program, a copy of `true`, in its folder
  // to be started. False when the program could not be put there.
  bool installModule(const Module& module, const QStringList& computers);
  // The real main window, starting its modules through `starter`, shown,
  // its start-up done, and logged in as a user does: `user` typed into the
  // user field, Enter, `password` into the password field. The button of
  // `module` as it then stands; null (and said why) when start-up failed or
  // the login did not show it.
  QToolButton* logIn(ProgramStarter& starter, const QString& user, const QString& password,
                     const Module& module);

  template <typename T>
  T* find(const QString& name) const {
    return form->findChild<T*>(name);
  }

  TestDatabase db;
  StationRoot root;
  Variant variant = Variant::workstation();
  RecordingPrompter prompter;
  FixedClock clock{QDate(2026, 12, 18)};
  std::unique_ptr<SchemaModule> schema;
  std::unique_ptr<MenuGeralForm> form;
};

}  // namespace qs
