#pragma once

#include <QString>
#include <QStringList>

namespace qs {

// Starts a program file from a folder, with that folder as its working folder,
// without waiting for it. Never through a shell.
class ProgramStarter {
 public:
  virtual ~ProgramStarter() = default;
  // Returns false when the program could not be started; callers may ignore it.
  virtual bool start(const QString& folder, const QString& file,
                     const QStringList& arguments = {}) = 0;
  // The system's own text for why the last start failed, when it gave one.
  virtual QString failureText() const { return {}; }
};

// The system's starter: on Windows the shell's default action on the file
// (ShellExecuteEx, showing no message of its own, its error text kept for
// failureText()), never on a folder; elsewhere posix_spawn, which copies
// nothing of the menu's memory, with the started program reaped when it ends.
class ProcessStarter : public ProgramStarter {
 public:
  bool start(const QString& folder, const QString& file,
             const QStringList& arguments = {}) override;
  QString failureText() const override { return failureText_; }

 private:
  QString failureText_;
};

}  // namespace qs
