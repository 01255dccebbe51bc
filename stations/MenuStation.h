#pragma once

#include <QByteArray>
#include <QStringList>
#include <memory>

#include "FixedClock.h"
#include "RecordingProgramStarter.h"
#include "RecordingPrompter.h"
#include "TestDatabase.h"
#include "menu/MenuGeralForm.h"
#include "platform/Variant.h"
#include "schema/SchemaModule.h"
#include "station/StationRoot.h"

class QToolButton;

namespace qs {

// A station for the main form: a central SQLite database at "01.009" (so no
// upgrade form) or at an older schema, the station files, a recording
// prompter and a fixed clock. start() shows the build's real main window and
// waits for its start-up. On postgresql the station names no server and its
// central alias, written beforehand, leads to the test server's database.
struct MenuStation {
  explicit MenuStation(const Variant& variant = Variant::workstation(), int schemaMinor = 9,
                       const QString& engine = QStringLiteral("sqlite"));

  // The station-type line; the default names the fixture's server.
  void writeStationType(const QByteArray& line);
  MenuGeralForm& start();
  // Types `name` into the user field and presses Enter, as a user logs in,
  // then waits for the company list to fill.
  void logIn(const QString& name);
  // Lets the window's events run until the company list is no longer
  // filling; false when it still was after 30 seconds.
  bool waitForCompanyList();

  // "BotContab@100,20:Contas" for each visible module button, in table order,
  // with the hint its tool tip shows.
  QStringList visibleButtons() const;
  template <typename T>
  T* find(const QString& name) const {
    return form->findChild<T*>(name);
  }

  Variant variant;
  TestDatabase db;
  StationRoot root;
  RecordingPrompter prompter;
  FixedClock clock{QDate(2026, 12, 18)};
  RecordingProgramStarter starter;
  std::unique_ptr<SchemaModule> schema;
  std::unique_ptr<MenuGeralForm> form;
};

}  // namespace qs
