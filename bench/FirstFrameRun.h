#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <optional>

namespace qs {

// A program the start-up benchmarks start: the command that runs it (the
// program itself, or wine with a Windows program as its first argument),
// and whether it says it reached its login state before its first frame
// (the menu does; the baselines do not).
struct FirstFrameProgram {
  QString command;
  QStringList arguments;
  bool reachesLogin = false;
};

// Milliseconds from the start of the process to its "first-frame" line (the
// process's own exit is not part of start-up); nullopt, said on stderr,
// when it failed, or when the menu painted that frame before it had reached
// its login state.
inline std::optional<double> timeToFirstFrame(const FirstFrameProgram& program,
                                              const QProcessEnvironment& environment,
                                              int timeoutMs = 30000) {
  QProcess process;
  process.setProcessEnvironment(environment);
  QElapsedTimer timer;
  timer.start();
  process.start(program.command, program.arguments);
  QByteArray out;
  double ms = -1;
  while (ms < 0 && process.waitForReadyRead(timeoutMs)) {
    out += process.readAllStandardOutput();
    if (out.contains("first-frame")) ms = timer.nsecsElapsed() / 1e6;
  }
  process.waitForFinished(timeoutMs);
  out += process.readAllStandardOutput();
  const qsizetype login = out.indexOf("login-ready");
  const char* failure = nullptr;
  if (ms < 0)
    failure = "no first frame";
  else if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
    failure = "did not end cleanly";
  else if (program.reachesLogin && (login < 0 || login > out.indexOf("first-frame")))
    failure = "first frame before the login state";
  if (!failure) return ms;
  std::fprintf(stderr, "%s %s: %s\n%s%s\n", qPrintable(program.command),
               qPrintable(program.arguments.join(' ')), failure, out.constData(),
               process.readAllStandardError().constData());
  return std::nullopt;
}

}  // namespace qs
