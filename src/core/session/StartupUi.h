#pragma once

#include <QString>

namespace qs {

// What the start-up sequence does to the main window; the main form
// implements it, tests may record it.
class StartupUi {
 public:
  virtual ~StartupUi() = default;
  virtual void hideModuleButtons() = 0;                  // BotoesInvisiveis
  virtual void showServerName(const QString& name) = 0;  // Label_ServerName
  virtual void setCaption(const QString& caption) = 0;
  virtual void closeMainForm() = 0;         // the program ends once it is closed
  virtual void terminateApplication() = 0;  // ends the event loop
  // Creates the schema-upgrade progress form for the schema at
  // `storedVersion` on the station's server `serverName`, shows it modally
  // and frees it when the user closes it.
  virtual void runSchemaUpgrade(const QString& storedVersion, const QString& serverName) = 0;
};

}  // namespace qs
