#include "session/StationAccess.h"

#include <QDir>
#include <QFileInfo>

#include "platform/FileAccess.h"
#include "platform/OwnProcess.h"

namespace qs {
namespace {

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// How to let the station's users write a folder, or a file. On a computer
// where several people log in they share a group; one user alone owns it.
QString writeFix(const QString& path, bool folder) {
#ifdef Q_OS_WIN
  return QStringLiteral("Dê escrita %1 aos utilizadores do posto (icacls \"%2\" /grant Users:%3).")
      .arg(folder ? QStringLiteral("na pasta") : QStringLiteral("no ficheiro"), native(path),
           folder ? QStringLiteral("(OI)(CI)M") : QStringLiteral("M"));
#else
  return QStringLiteral("Dê escrita %1 ao grupo dos utilizadores do posto (%2).")
      .arg(folder ? QStringLiteral("na pasta") : QStringLiteral("no ficheiro"),
           folder ? QStringLiteral("chgrp -R quilletsoft %1 && chmod -R g+rwX %1 && chmod g+s %1")
                        .arg(native(path))
                  : QStringLiteral("chgrp quilletsoft %1 && chmod g+rw %1").arg(native(path)));
#endif
}

// Why `folder` cannot take new files, or empty when it can.
QString folderProblem(const QString& folder, const QString& what, const QString& who) {
  const QFileInfo info(folder);
  if (info.exists() && !info.isDir())
    return QStringLiteral(
               "%1 devia ser uma pasta (%2) e é um ficheiro. Apague-o ou mude-lhe o "
               "nome.")
        .arg(native(folder), what);
  if (!info.exists())
    return QStringLiteral("A pasta %1 não existe. Faça-a (mkdir %1).").arg(native(folder));
  if (!FileAccess::mayWrite(folder))
    return QStringLiteral("%1 não pode gravar em %2 (%3). %4")
        .arg(who, native(folder), what, writeFix(folder, true));
  return {};
}

// Why an existing `file` cannot be written, or empty.
QString fileProblem(const QString& file, const QString& who) {
  const QFileInfo info(file);
  if (!info.exists()) return {};
  if (info.isDir())
    return QStringLiteral("%1 é uma pasta e devia ser um ficheiro. Apague-a ou mude-lhe o nome.")
        .arg(native(file));
  if (!FileAccess::mayWrite(file))
    return QStringLiteral("%1 não pode alterar %2. %3")
        .arg(who, native(file), writeFix(file, false));
  return {};
}

}  // namespace

StationAccess::StationAccess(const StationRoot& root, const Variant& variant)
    : root_(root), variant_(variant) {}

QString StationAccess::who() {
  const QString name = OwnProcess::userName();
  return name.isEmpty() ? QStringLiteral("Este utilizador")
                        : QStringLiteral("O utilizador %1").arg(name);
}

QString StationAccess::aliasProblem() const {
  // Saved whole through a temporary file beside it and renamed over it,
  // under the lock Aliases.cfg.lock beside it: all made in its folder.
  const QString file = root_.aliasFile();
  QString problem = folderProblem(QFileInfo(file).absolutePath(),
                                  QStringLiteral("onde o menu substitui %1 e faz o seu bloqueio")
                                      .arg(QFileInfo(file).fileName()),
                                  who());
  if (problem.isEmpty()) problem = fileProblem(file, who());
  return problem;
}

QString StationAccess::logProblem(const LogSettings& log) const {
  const QString file = logFilePath(root_, log, variant_.programName);
  const QString folder = QFileInfo(file).absolutePath();
  // A folder that is not there yet is made by the first start, in its parent.
  if (!QFileInfo::exists(folder)) {
    QString parent = QFileInfo(folder).absolutePath();
    while (!QFileInfo::exists(parent) && QFileInfo(parent).absolutePath() != parent)
      parent = QFileInfo(parent).absolutePath();
    return folderProblem(
        parent, QStringLiteral("onde o menu faz a pasta do registo %1").arg(native(folder)), who());
  }
  QString problem = folderProblem(folder, QStringLiteral("a pasta do registo"), who());
  if (problem.isEmpty()) problem = fileProblem(file, who());
  if (problem.isEmpty()) problem = fileProblem(file + QStringLiteral(".lock"), who());
  return problem;
}

QString StationAccess::programsProblem() const {
  // The update writes the new program under a temporary name beside the
  // old one and renames it over.
  return folderProblem(root_.programsFolder(),
                       QStringLiteral("a pasta dos programas, para onde as actualizações copiam"),
                       who());
}

QString StationAccess::shown(const QString& path) const {
  const QString relative = QDir(root_.path()).relativeFilePath(path);
  return native(relative.startsWith(QLatin1String("..")) ? path : relative);
}

StationAccess::Result StationAccess::check(const StationIdentity& identity,
                                           const LogSettings& log) const {
  Result result;
  const auto add = [&result](const QString& shown, const QString& problem) {
    (problem.isEmpty() ? result.writable : result.problems)
        << (problem.isEmpty() ? shown : problem);
  };
  if (variant_.aliasOperations) add(shown(root_.aliasFile()), aliasProblem());
  if (log.level != LogSettings::Level::Off)
    add(shown(QFileInfo(logFilePath(root_, log, variant_.programName)).absolutePath()) +
            QDir::separator(),
        logProblem(log));
  if (identity.stationType == QLatin1String("P"))
    add(shown(root_.programsFolder()) + QDir::separator(), programsProblem());
  return result;
}

}  // namespace qs
