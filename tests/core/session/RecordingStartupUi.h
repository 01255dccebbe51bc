#pragma once

#include <QStringList>

#include "session/StartupUi.h"

namespace qs {

// Records what start-up does to the main window, in order.
class RecordingStartupUi : public StartupUi {
 public:
  void hideModuleButtons() override { events << QStringLiteral("hideModuleButtons"); }
  void showServerName(const QString& name) override {
    serverLabel = name;
    events << QStringLiteral("showServerName: ") + name;
  }
  void setCaption(const QString& text) override {
    caption = text;
    events << QStringLiteral("setCaption: ") + text;
  }
  void closeMainForm() override {
    ending = QStringLiteral("close");
    events << ending;
  }
  void terminateApplication() override {
    ending = QStringLiteral("terminate");
    events << ending;
  }
  void runSchemaUpgrade(const QString& storedVersion, const QString& serverName) override {
    ++upgradeRuns;
    upgradeFrom = storedVersion;
    upgradeServer = serverName;
    events << QStringLiteral("runSchemaUpgrade");
  }

  QStringList events;
  QString serverLabel;
  QString caption;
  QString ending;  // "close", "terminate" or empty while start-up goes on
  int upgradeRuns = 0;
  QString upgradeFrom;    // the stored version the last upgrade was given
  QString upgradeServer;  // and the station's server
};

}  // namespace qs
