// What the station check finds this user may not write on the station,
// found without writing anything: each row takes one place from an ordinary
// user (its mode, the test running as "nobody" when it runs as root, whom
// modes do not stop), or puts the wrong kind of thing there, and expects the
// problem that names it with its fix.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifndef Q_OS_WIN
#include <pwd.h>
#include <unistd.h>
#endif

#include "FileFaults.h"
#include "OnWindows.h"
#include "TestFiles.h"
#include "session/StationAccess.h"

using namespace qs;

namespace {

// The user the check runs as, as the system names the one the file
// system sees ("nobody" while OrdinaryFileAccess lives, when root).
QString ordinaryUser() {
#ifdef Q_OS_WIN
  return qEnvironmentVariable("USERNAME");
#else
  // File access is judged by the effective user id, not the real one, so the name follows a
  // temporary change of user. An id without an account entry gives null, and then an empty name.
  const passwd* user = ::getpwuid(::geteuid());
  return user ? QString::fromLocal8Bit(user->pw_name) : QString();
#endif
}

}  // namespace

class StationAccessTest : public QObject {
  Q_OBJECT

 private slots:
  // A place that is checked and can be written stands in writable, one that fails is named in
  // problems, and one that the build, station type or settings leave out is in neither.
  void whatMayBeWritten_data() {
    QTest::addColumn<QString>("build");  // "workstation" or "server"
    QTest::addColumn<QString>("type");   // the station type
    QTest::addColumn<QStringList>("setup");
    // False where nothing depends on a permission being taken away, as with a plain file in a
    // folder's place; such rows run on Windows too.
    QTest::addColumn<bool>("modes");  // the row needs Unix file modes
    QTest::addColumn<QStringList>("writable");
    QTest::addColumn<QStringList>("problems");  // how each begins; @ the root, ~ the user
    const QString fix = QStringLiteral(" Dê escrita");

    QTest::addRow("a workstation, all writable")
        << "workstation"
        << "P" << QStringList{} << false << QStringList{"Aliases.cfg", "Registos/", "Programas/"}
        << QStringList{};
    QTest::addRow("the server build on a server: no alias, no update")
        << "server"
        << "S" << QStringList{} << false << QStringList{"Registos/"} << QStringList{};
    QTest::addRow("the workstation build on a server: no update")
        << "workstation"
        << "S" << QStringList{} << false << QStringList{"Aliases.cfg", "Registos/"}
        << QStringList{};
    // The order of the steps counts: Registos is removed while its parent is still writable. With
    // that folder gone, the place where it would be made is judged instead, so one read-only
    // folder yields two problems.
    QTest::addRow("a root that may not be written: the alias and the log's folder")
        << "workstation"
        << "S" << QStringList{"rm Registos", "read-only ."} << true << QStringList{}
        << QStringList{
               "~ não pode gravar em @ (onde o menu substitui Aliases.cfg e faz o seu "
               "bloqueio)." +
                   fix,
               "~ não pode gravar em @ (onde o menu faz a pasta do registo @/Registos)." + fix};
    QTest::addRow("an alias file that may not be changed")
        << "workstation"
        << "S" << QStringList{"read-only Aliases.cfg"} << true << QStringList{"Registos/"}
        << QStringList{"~ não pode alterar @/Aliases.cfg. Dê escrita no ficheiro"};
    QTest::addRow("a log folder that may not be written")
        << "server"
        << "S" << QStringList{"read-only Registos"} << true << QStringList{}
        << QStringList{"~ não pode gravar em @/Registos (a pasta do registo)." + fix};
    QTest::addRow("a log file that may not be changed")
        << "server"
        << "S" << QStringList{"read-only Registos/QuilletSoftMenu_Srv.log"} << true << QStringList{}
        << QStringList{"~ não pode alterar @/Registos/QuilletSoftMenu_Srv.log."};
    QTest::addRow("a log lock that may not be changed")
        << "server"
        << "S" << QStringList{"read-only Registos/QuilletSoftMenu_Srv.log.lock"} << true
        << QStringList{}
        << QStringList{"~ não pode alterar @/Registos/QuilletSoftMenu_Srv.log.lock."};
    QTest::addRow("a file where the log's folder should be")
        << "server"
        << "S" << QStringList{"rm Registos", "file Registos"} << false << QStringList{}
        << QStringList{"@/Registos devia ser uma pasta (a pasta do registo) e é um ficheiro."};
    QTest::addRow("no log at all: not looked at")
        << "server"
        << "S" << QStringList{"read-only Registos", "ini [Log]\nLevel=off\n"} << true
        << QStringList{} << QStringList{};
    // The folder does not exist, so its parent is judged: the temporary folder, made read-only
    // after the setup steps. With a root of /tmp/x/posto the text names /tmp/x and
    // /tmp/x/registos-do-posto.
    QTest::addRow("a log folder elsewhere")
        << "server"
        << "S" << QStringList{"ini [Log]\nFolder=@/../registos-do-posto\n"} << true << QStringList{}
        << QStringList{
               "~ não pode gravar em @/.. (onde o menu faz a pasta do registo "
               "@/../registos-do-posto)." +
               fix};
    QTest::addRow("a programs folder that may not be written")
        << "workstation"
        << "P" << QStringList{"read-only Programas"} << true
        << QStringList{"Aliases.cfg", "Registos/"}
        << QStringList{
               "~ não pode gravar em @/Programas (a pasta dos programas, para onde as "
               "actualizações copiam)." +
               fix};
    // Same setup as the row above; only the type changes, from P to S, and Programas drops out of
    // both lists.
    QTest::addRow("a server's programs folder is never written")
        << "workstation"
        << "S" << QStringList{"read-only Programas"} << true
        << QStringList{"Aliases.cfg", "Registos/"} << QStringList{};
  }

  void whatMayBeWritten() {
    QFETCH(QString, build);
    QFETCH(QString, type);
    QFETCH(QStringList, setup);
    QFETCH(bool, modes);
    QFETCH(QStringList, writable);
    QFETCH(QStringList, problems);
    if (modes) QS_SKIP_ON_WINDOWS("Unix file modes");

    QTemporaryDir dir;
    const QString rootPath = dir.filePath(QStringLiteral("posto"));
    const StationRoot root(rootPath);
    const Variant variant =
        build == QLatin1String("server") ? Variant::server() : Variant::workstation();
    writeFile(root.computerNameFile(), "PC01\r\n");
    writeFile(root.aliasFile(), "[QVXGERAL]\nDRIVER=MSSQL\n");
    const QString log = root.resolve(QStringLiteral("Registos/") + variant.programName + ".log");
    writeFile(log, "");
    writeFile(log + ".lock", "");
    // Everything open to every user, but what the row takes away.
    for (const QString& path : {dir.path(), rootPath, root.programsFolder(), root.stationFolder(),
                                root.resolve(QStringLiteral("Registos"))})
      QFile::setPermissions(path, QFileDevice::Permissions(0x7777));
    // Each hex digit is one class (owner, current user, group, others), with 4 for read, 2 for
    // write and 1 for execute. Files get 6; the folders above get 7, since without execute nothing
    // inside them can be reached.
    for (const QString& path : {root.aliasFile(), log, log + ".lock"})
      QFile::setPermissions(path, QFileDevice::Permissions(0x6666));
    // A step is split at its first space only, so "read-only ." acts on the root itself and an ini
    // text keeps its line breaks and anything after them.
    for (const QString& step : setup) {
      const QString what = step.section(' ', 0, 0);
      const QString path = root.resolve(step.section(' ', 1).replace('@', rootPath));
      if (what == QLatin1String("rm"))
        QVERIFY(QDir(path).removeRecursively());
      else if (what == QLatin1String("file"))
        writeFile(path, "");
      else if (what == QLatin1String("ini"))
        writeFile(root.settingsFile(), step.section(' ', 1).replace('@', rootPath).toUtf8());
      else if (QFileInfo(path).isDir())
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions(0x5555)));
      else
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions(0x4444)));
    }
    // No row creates this folder, so the temporary folder loses write in each of them. It keeps
    // read and execute, so the root below stays reachable.
    if (!QFileInfo::exists(QDir(rootPath).filePath("../registos-do-posto")))
      QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x5555));

    StationIdentity identity{QStringLiteral("PC01"), type, QStringLiteral("SRV01")};
    StationAccess::Result found;
    QString user;
    {
      // The user's name has to be taken while this object lives, as it goes into the expected
      // texts. The braces end its life before the mode is put back below, which only the folder's
      // owner or root may do.
      const faults::OrdinaryFileAccess ordinary;
      user = ordinaryUser();
      found = StationAccess(root, variant).check(identity, LogSettings::load(root.settingsFile()));
    }
    // Write comes back so that the temporary folder can be emptied when dir is destroyed. This
    // precedes the comparisons because a failing one returns from the function at once.
    QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7700));

    for (QString& place : writable) place = QDir::toNativeSeparators(place);
    QCOMPARE(found.writable, writable);
    // An equal count keeps found.problems[i] in range below and lets no extra problem pass
    // unnoticed.
    QCOMPARE(found.problems.size(), problems.size());
    for (int i = 0; i < problems.size(); ++i) {
      // The tilde is replaced first, so that one inside a path is left alone. "@/.." goes before
      // the bare "@", or the text would expect /tmp/x/posto/.. where the check reports /tmp/x.
      const QString expected = problems[i]
                                   .replace('~', QStringLiteral("O utilizador ") + user)
                                   .replace(QLatin1String("@/.."), dir.path())
                                   .replace('@', rootPath);
      QVERIFY2(found.problems[i].startsWith(QDir::toNativeSeparators(expected)),
               qPrintable(found.problems[i] + "\n" + expected));
    }
  }
};

QTEST_GUILESS_MAIN(StationAccessTest)
#include "tst_StationAccess.moc"
