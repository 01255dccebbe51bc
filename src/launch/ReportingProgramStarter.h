#pragma once

#include "platform/ProgramStarter.h"

namespace qs {

class Prompter;

// Starts module programs through another starter and, when that fails, says
// why in a message naming the file (missing, a folder, not executable), as the
// Windows shell does for a program it cannot start. It still answers false
// and lets the caller go on.
class ReportingProgramStarter : public ProgramStarter {
 public:
  ReportingProgramStarter(ProgramStarter& starter, Prompter& prompter)
      : starter_(starter), prompter_(prompter) {}

  bool start(const QString& folder, const QString& file,
             const QStringList& arguments = {}) override;

  // Why the program at `path` could not be started, as far as the file tells.
  static QString failureMessage(const QString& path);

 private:
  ProgramStarter& starter_;
  Prompter& prompter_;
};

}  // namespace qs
