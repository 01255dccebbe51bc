#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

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
  virtual bool start(const QString& folder, const QString& file, const QStringList& arguments = {},
                     const StartEnvironment& environment = {}) = 0;
  // The system's own text for why the last start failed, when it gave one.
  virtual QString failureText() const { return {}; }
  // The process id of what the last start started; 0 when the system did
  // not say (the Windows shell handed the file to a program already
  // running) or nothing was started.
  virtual qint64 startedProcessId() const { return 0; }
  // Starts a program as start() does and, once it has ended, tells `ended`
  // its exit code (-1 when it did not end by itself), on the event loop of
  // the program's main thread; `ended` is never called where the starter
  // cannot watch it.
  virtual bool startWatched(const QString& folder, const QString& file,
                            const QStringList& arguments, const StartEnvironment& environment,
                            std::function<void(int)> ended) {
    Q_UNUSED(ended);
    return start(folder, file, arguments, environment);
  }
};

// The system's starter: on Windows the shell's default action on the file
// (ShellExecuteEx, showing no message of its own, its error text kept for
// failureText()), never on a folder; elsewhere posix_spawn, which copies
// nothing of the menu's memory, with the started program reaped when it
// ends, sharing only the program's terminal. The caller logs what it
// started, knowing what it is.
class ProcessStarter : public ProgramStarter {
 public:
  bool start(const QString& folder, const QString& file, const QStringList& arguments = {},
             const StartEnvironment& environment = {}) override;
  QString failureText() const override { return failureText_; }
  qint64 startedProcessId() const override { return processId_; }
  bool startWatched(const QString& folder, const QString& file, const QStringList& arguments,
                    const StartEnvironment& environment, std::function<void(int)> ended) override;

 private:
  QString failureText_;
  qint64 processId_ = 0;
};

}  // namespace qs
