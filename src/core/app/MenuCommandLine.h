#pragma once

#include <QCommandLineParser>
#include <QStringList>
#include <QTranslator>

#include "platform/Variant.h"
#include "station/StationRoot.h"

namespace qs {

// The programs' command line: --root DIR, --check, --help, --version, and
// the administrator's --central-tables ENGINE, --central-rights ENGINE and
// --new-station with --computer, --type, --server and --engine.
// The help and the errors are in Portuguese, the words Qt's parser adds to
// them (the usage line, the options' heading, its errors) too, once a
// QCoreApplication exists. Qt's own options (-platform, -style ...) are taken out by QApplication
// before a strict parse; a parse before any application exists only needs
// to know whether a window is wanted at all.
class MenuCommandLine {
 public:
  explicit MenuCommandLine(const Variant& variant);
  MenuCommandLine(const MenuCommandLine&) = delete;
  MenuCommandLine& operator=(const MenuCommandLine&) = delete;

  // False, with errorText(), for an unknown option, a missing value or a
  // stray argument.
  bool parse(const QStringList& arguments);
  QString errorText() const { return error_; }
  // After a failed parse before QApplication: every unknown option is one
  // that QApplication takes, so the window's strict parse may still pass.
  bool onlyQtOptionsUnknown() const;

  bool helpAsked() const { return parser_.isSet(help_); }
  bool versionAsked() const { return parser_.isSet(version_); }
  bool checkAsked() const { return parser_.isSet(check_); }
  // The engine whose SQL of the central tables or of their rights is asked
  // for; empty when it is not.
  QString centralTablesEngine() const { return parser_.value(centralTables_); }
  QString centralRightsEngine() const { return parser_.value(centralRights_); }
  bool newStationAsked() const { return parser_.isSet(newStation_); }
  // The new station's values as given.
  QString computerName() const { return parser_.value(computer_); }
  QString stationType() const { return parser_.value(type_); }
  QString serverName() const { return parser_.value(server_); }
  QString engine() const { return parser_.value(engine_); }
  // Help, version, the check and the SQL run without a window or a display.
  bool wantsWindow() const {
    return !helpAsked() && !versionAsked() && !checkAsked() && !parser_.isSet(centralTables_) &&
           !parser_.isSet(centralRights_) && !newStationAsked();
  }

  // --root DIR, else QUILLETSOFT_ROOT, else the platform default.
  StationRoot root() const { return StationRoot::fromOption(parser_.value(root_)); }
  // Needs a QCoreApplication. The usage line names the program as a user
  // types it, not by the path it was started from.
  QString helpText() const;
  QString versionText() const;

 private:
  // The Portuguese of the parser's own words, installed in the application.
  class ParserTexts : public QTranslator {
   public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override;
  };

  const Variant& variant_;
  ParserTexts parserTexts_;
  QCommandLineParser parser_;
  QCommandLineOption root_;
  QCommandLineOption check_;
  QCommandLineOption centralTables_;
  QCommandLineOption centralRights_;
  QCommandLineOption newStation_;
  QCommandLineOption computer_;
  QCommandLineOption type_;
  QCommandLineOption server_;
  QCommandLineOption engine_;
  QCommandLineOption help_;
  QCommandLineOption version_;
  QString error_;
};

}  // namespace qs
