#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace qs {

// What a started program finds in its environment apart from the menu's own:
// variables given a value of their own, and variables it does not inherit.
struct StartEnvironment {
  QMap<QString, QString> values;
  QStringList withheld;

  bool isEmpty() const { return values.isEmpty() && withheld.isEmpty(); }
};

// Starts a program file from a folder, with that folder as its working folder,
// without waiting for it. Never through a shell.
class ProgramStarter {
 public:
  virtual ~ProgramStarter() = default;
  // Returns false when the program could not be started; callers may ignore it.
  virtual bool start(const QString& folder, const QString& file,
                     const QStringList& arguments = {},
                     const StartEnvironment& environment = {}) = 0;
  // The system's own text for why the last start failed, when it gave one.
  virtual QString failureText() const { return {}; }
};

// The system's starter: on Windows the shell's default action on the file
// (ShellExecuteEx, showing no message of its own, its error text kept for
// failureText()), never on a folder; elsewhere QProcess::startDetached.
class ProcessStarter : public ProgramStarter {
 public:
  bool start(const QString& folder, const QString& file, const QStringList& arguments = {},
             const StartEnvironment& environment = {}) override;
  QString failureText() const override { return failureText_; }

 private:
  QString failureText_;
};

}  // namespace qs
