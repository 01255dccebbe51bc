#pragma once

#include "platform/ProgramStarter.h"

namespace qs {

class Prompter;

// Starts module programs through another starter and, when that fails, says
// why in one message naming the file: the system's own text when the starter
// has one (the Windows shell's, which shows nothing itself), else what the
// file tells (missing, a folder, not executable). It still answers false and
// lets the caller go on.
class ReportingProgramStarter : public ProgramStarter {
 public:
  ReportingProgramStarter(ProgramStarter& starter, Prompter& prompter)
      : starter_(starter), prompter_(prompter) {}

  bool start(const QString& folder, const QString& file, const QStringList& arguments = {},
             const StartEnvironment& environment = {}) override;
  qint64 startedProcessId() const override { return starter_.startedProcessId(); }

  // Why the program at `path` could not be started: `systemText` when given,
  // else as far as the file tells.
  static QString failureMessage(const QString& path, const QString& systemText = {});

 private:
  ProgramStarter& starter_;
  Prompter& prompter_;
};

}  // namespace qs
