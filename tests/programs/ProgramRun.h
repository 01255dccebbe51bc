#pragma once

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace qs {

// One run of a program as a user starts it, and what it said.
struct ProgramRun {
  int exitCode = -1;
  QString out;
  QString err;

  // `program` with `arguments`, the credential library's strings set and no
  // display at all (what needs a window cannot start); `extraEnvironment`
  // holds NAME=VALUE settings on top.
  static ProgramRun of(const QString& program, const QStringList& arguments, const QString& user,
                       const QString& password, const QStringList& extraEnvironment = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QUILLETSOFT_ROOT"})
      env.remove(QString::fromLatin1(name));
    env.insert("QUILLETSOFT_DB_USER", user);
    env.insert("QUILLETSOFT_DB_PASSWORD", password);
    for (const QString& setting : extraEnvironment)
      env.insert(setting.section('=', 0, 0), setting.section('=', 1));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) {
      process.kill();
      process.waitForFinished();
    }
    ProgramRun run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Windows programs end their lines with CR LF.
    run.out = QString::fromUtf8(process.readAllStandardOutput())
                  .replace(QLatin1String("\r\n"), QLatin1String("\n"));
    run.err = QString::fromUtf8(process.readAllStandardError())
                  .replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return run;
  }
};

}  // namespace qs
