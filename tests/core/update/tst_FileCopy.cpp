// The file copy routine on real files: every length around the buffer's
// size, a larger old file replaced, the new file's permissions, what the
// progress sees, and the errors that name the file.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

#include "FileFaults.h"
#include "GroupUsers.h"
#include "NearlyFullFolder.h"
#include "OnWindows.h"
#include "SystemFiles.h"
#include "TestMain.h"
#include "update/CopyProgress.h"
#include "update/FileCopy.h"
#include "update/FileCopyError.h"

using namespace qs;

namespace {

QByteArray pattern(qint64 size, int seed) {
  QByteArray bytes(size, '\0');
  for (qint64 i = 0; i < size; ++i) bytes[i] = char((i * 31 + seed) ^ (i >> 13));
  return bytes;
}

void write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

QByteArray read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList filesIn(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Writes down what a copy tells it; breaks the copy off at piece `stopAt`.
class RecordingProgress : public CopyProgress {
 public:
  void begin(const QString& fileName, qint64 total) override {
    calls << QStringLiteral("begin %1 %2").arg(fileName).arg(total);
  }
  bool advance(qint64 done, qint64 total) override {
    calls << QStringLiteral("%1/%2").arg(done).arg(total);
    return calls.size() - 1 != stopAt;
  }
  void end() override { calls << QStringLiteral("end"); }

  QStringList calls;
  int stopAt = -1;
};

// A share and a programs folder in a temporary folder.
struct Folders {
  QTemporaryDir dir;
  QString share = QDir(dir.path()).filePath("Partilha");
  QString programs = QDir(dir.path()).filePath("Programas");
  Folders() {
    QDir().mkpath(share);
    QDir().mkpath(programs);
  }
  QString onShare(const QString& name) const { return QDir(share).filePath(name); }
  QString inPrograms(const QString& name) const { return QDir(programs).filePath(name); }
};

#ifndef Q_OS_WIN
class Umask {
 public:
  explicit Umask(mode_t mask) : saved_(::umask(mask)) {}
  ~Umask() { ::umask(saved_); }

 private:
  mode_t saved_;
};
#endif

}  // namespace

class TestFileCopy : public QObject {
  Q_OBJECT

 private slots:
  void copiesEveryByte_data() {
    QTest::addColumn<qint64>("buffer");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("oldSize");  // -1: no old file
    const qint64 big = FileCopy::kBufferSize;
    for (qint64 buffer : {qint64(8192), big}) {
      for (qint64 size :
           std::initializer_list<qint64>{0, 8192, 8193, big, big + 1, 3 * 1024 * 1024 + 5}) {
        QTest::addRow("buffer %lld, %lld bytes, new file", buffer, size)
            << buffer << size << qint64(-1);
        QTest::addRow("buffer %lld, %lld bytes over a larger one", buffer, size)
            << buffer << size << size + 5 * 1024 * 1024;
      }
    }
  }
  void copiesEveryByte() {
    QFETCH(qint64, buffer);
    QFETCH(qint64, size);
    QFETCH(qint64, oldSize);
    Folders folders;
    const QByteArray published = pattern(size, 1);
    write(folders.onShare("Nucleus.Exe"), published);
    if (oldSize >= 0) write(folders.inPrograms("Nucleus.Exe"), pattern(oldSize, 2));

    FileCopy(buffer).copy(folders.onShare("Nucleus.Exe"), folders.programs);

    QCOMPARE(filesIn(folders.programs), QStringList{"Nucleus.Exe"});
    const QByteArray copied = read(folders.inPrograms("Nucleus.Exe"));
    QCOMPARE(copied.size(), published.size());
    QVERIFY(copied == published);
    QVERIFY(QFileInfo(folders.inPrograms("Nucleus.Exe")).isExecutable());
  }

  void destinationPath_data() {
    QTest::addColumn<QString>("destination");  // "<programs>" stands for the folder
    QTest::addColumn<QString>("nameInFolder");
    QTest::addColumn<QString>("expected");
    QTest::addRow("folder: the source's name") << "<programs>"
                                               << ""
                                               << "<programs>/Tags.Exe";
    QTest::addRow("folder with a trailing separator") << "<programs>/"
                                                      << ""
                                                      << "<programs>/Tags.Exe";
    QTest::addRow("folder: the name asked for") << "<programs>"
                                                << "TAGS.exe"
                                                << "<programs>/TAGS.exe";
    QTest::addRow("a file: as it stands") << "<programs>/Other.exe"
                                          << "TAGS.exe"
                                          << "<programs>/Other.exe";
    QTest::addRow("a file in a missing folder") << "<programs>/Nada/Other.exe"
                                                << ""
                                                << "<programs>/Nada/Other.exe";
  }
  void destinationPath() {
    QFETCH(QString, destination);
    QFETCH(QString, nameInFolder);
    QFETCH(QString, expected);
    Folders folders;
    const auto fill = [&](QString text) { return text.replace("<programs>", folders.programs); };
    QCOMPARE(
        FileCopy::destinationPath(folders.onShare("Tags.Exe"), fill(destination), nameInFolder),
        fill(expected));
  }

  void relativeDestinationIsMadeAbsolute() {
    Folders folders;
    write(folders.onShare("Tags.Exe"), "tags");
    const QString before = QDir::currentPath();
    QDir::setCurrent(folders.dir.path());
    const QString path = FileCopy::destinationPath(folders.onShare("Tags.Exe"), "Programas");
    QDir::setCurrent(before);
    QCOMPARE(path, folders.inPrograms("Tags.Exe"));
  }

  void newFileIsExecutableAsTheUmaskAllows_data() {
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("mode");
    QTest::addRow("022") << 0022 << 0755;
    QTest::addRow("027") << 0027 << 0750;
    QTest::addRow("077") << 0077 << 0700;
    QTest::addRow("002") << 0002 << 0775;
  }
  void newFileIsExecutableAsTheUmaskAllows() {
    QFETCH(int, mask);
    QFETCH(int, mode);
#ifdef Q_OS_WIN
    Q_UNUSED(mask);
    Q_UNUSED(mode);
    QSKIP("Windows has no umask and no execute bits");
#else
    Folders folders;
    write(folders.onShare("Nucleus.Exe"), "new");
    write(folders.inPrograms("Nucleus.Exe"), "old");
    QVERIFY(QFile::setPermissions(folders.inPrograms("Nucleus.Exe"),
                                  QFile::ReadOwner | QFile::WriteOwner));
    {
      Umask umask(mode_t(mask & 0777));
      FileCopy().copy(folders.onShare("Nucleus.Exe"), folders.programs);
    }
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(folders.inPrograms("Nucleus.Exe")).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 07777), mode);
#endif
  }

  // Two users of one computer whose programs folder is set up for their
  // group: the copy's temporary file and the program it becomes are made
  // for the group to write and run, and each user's update replaces what
  // the other's copied.
  void twoUsersOfAGroupShareTheProgramsFolder() {
    QS_REQUIRE_TWO_USERS();
#ifndef Q_OS_WIN
    using namespace groupusers;
    Folders folders;
    QVERIFY(QFile::setPermissions(folders.dir.path(),
                                  QFile::permissions(folders.dir.path()) | QFile::ExeOther));
    faults::openForOthers(folders.share);
    write(folders.onShare("Nucleus.Exe"), pattern(300000, 1));
    QVERIFY(QFile::setPermissions(
        folders.onShare("Nucleus.Exe"),
        QFile::permissions(folders.onShare("Nucleus.Exe")) | QFile::ReadOther));
    QVERIFY(QDir().rmdir(folders.programs));
    QVERIFY(makeGroupFolder(folders.programs, true));

    // What the temporary file is while the copy writes it.
    struct TemporaryMode : CopyProgress {
      QString folder;
      QSet<unsigned> modes;
      void begin(const QString&, qint64) override {}
      bool advance(qint64, qint64) override {
        for (const QString& name : QDir(folder).entryList({"*.tmp"}, QDir::Files))
          modes << modeOf(QDir(folder).filePath(name)).bits;
        return true;
      }
      void end() override {}
    } temporary;
    temporary.folder = folders.programs;
    for (const unsigned user : {kAna, kRui}) {
      const UserFileAccess as(user);
      FileCopy copy(65536);
      copy.setProgress(&temporary);
      QVERIFY(copy.copy(folders.onShare("Nucleus.Exe"), folders.programs));
    }
    // The first new, the second with the permissions of what it replaces.
    QCOMPARE(temporary.modes, (QSet<unsigned>{0664u, 0775u}));
    QCOMPARE(read(folders.inPrograms("Nucleus.Exe")), pattern(300000, 1));
    QCOMPARE(modeOf(folders.inPrograms("Nucleus.Exe")).bits, 0775u);
    QCOMPARE(modeOf(folders.inPrograms("Nucleus.Exe")).group, kGroup);
#endif
  }

  // One call per piece, the last read included when it finds nothing; the
  // name is the destination's.
  void progressSeesEveryPiece_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QStringList>("calls");
    QTest::addRow("20000 bytes") << qint64(20000)
                                 << QStringList{"begin TAGS.exe 20000", "8192/20000", "16384/20000",
                                                "20000/20000", "end"};
    QTest::addRow("16384 bytes") << qint64(16384)
                                 << QStringList{"begin TAGS.exe 16384", "8192/16384", "16384/16384",
                                                "16384/16384", "end"};
    QTest::addRow("empty") << qint64(0) << QStringList{"begin TAGS.exe 0", "0/0", "end"};
  }
  void progressSeesEveryPiece() {
    QFETCH(qint64, size);
    QFETCH(QStringList, calls);
    Folders folders;
    write(folders.onShare("Tags.Exe"), pattern(size, 3));
    RecordingProgress progress;
    FileCopy copy(8192);
    copy.setProgress(&progress);
    copy.copy(folders.onShare("Tags.Exe"), folders.programs, "TAGS.exe");
    QCOMPARE(progress.calls, calls);
  }

  void cancelledCopyKeepsTheOldFile() {
    Folders folders;
    write(folders.onShare("Nucleus.Exe"), pattern(100000, 4));
    write(folders.inPrograms("Nucleus.Exe"), "old");
    RecordingProgress progress;
    progress.stopAt = 2;
    FileCopy copy(8192);
    copy.setProgress(&progress);
    QVERIFY(!copy.copy(folders.onShare("Nucleus.Exe"), folders.programs));
    QCOMPARE(progress.calls,
             (QStringList{"begin Nucleus.Exe 100000", "8192/100000", "16384/100000", "end"}));
    QCOMPARE(filesIn(folders.programs), QStringList{"Nucleus.Exe"});
    QCOMPARE(read(folders.inPrograms("Nucleus.Exe")), QByteArray("old"));
  }

  // The source is opened first: a missing one leaves the destination alone.
  void sourceThatCannotBeOpenedIsNamed_data() {
    QTest::addColumn<bool>("oldFile");
    QTest::addRow("over an old file") << true;
    QTest::addRow("no old file") << false;
  }
  void sourceThatCannotBeOpenedIsNamed() {
    QFETCH(bool, oldFile);
    Folders folders;
    if (oldFile) write(folders.inPrograms("Nucleus.Exe"), "old");
    const QString source = folders.onShare("Nucleus.Exe");
    try {
      FileCopy().copy(source, folders.programs);
      QFAIL("no error");
    } catch (const FileCopyError& e) {
      QCOMPARE(e.kind(), FileCopyError::Kind::Open);
      QCOMPARE(e.path(), source);
      QVERIFY2(QString::fromUtf8(e.what()).contains("\"" + QDir::toNativeSeparators(source) + "\""),
               e.what());
    }
    QCOMPARE(filesIn(folders.programs), oldFile ? QStringList{"Nucleus.Exe"} : QStringList());
    if (oldFile) QCOMPARE(read(folders.inPrograms("Nucleus.Exe")), QByteArray("old"));
  }

  void destinationThatCannotBeCreatedIsNamed() {
    Folders folders;
    write(folders.onShare("Nucleus.Exe"), "new");
    const QString destination = folders.inPrograms("Nada/Nucleus.Exe");
    try {
      FileCopy().copy(folders.onShare("Nucleus.Exe"), destination);
      QFAIL("no error");
    } catch (const FileCopyError& e) {
      QCOMPARE(e.kind(), FileCopyError::Kind::Create);
      QCOMPARE(e.path(), destination);
      QVERIFY2(
          QString::fromUtf8(e.what()).contains("\"" + QDir::toNativeSeparators(destination) + "\""),
          e.what());
    }
    QVERIFY(!QFileInfo::exists(QFileInfo(destination).absolutePath()));
  }

  // A disk that fills up part-way through a piece cuts the write short
  // without an error of its own: the copy says the system's reason, names
  // the program and keeps the old one.
  void fullDiskNamesTheSystemsReason() {
    QS_SKIP_ON_WINDOWS("no full disk can be made on Windows here");
    Folders folders;
    NearlyFullFolder disk;
    QVERIFY2(disk.isValid(), qPrintable(disk.errorString()));
    qInfo("the full disk is a %s", qPrintable(disk.kind()));
    const QString destination = disk.filePath("Nucleus.Exe");
    write(destination, "old");
    // Each piece larger than the room left: the first write is cut short.
    write(folders.onShare("Nucleus.Exe"), pattern(4 * disk.room() + 1000, 5));
    QVERIFY2(disk.fill(), qPrintable(disk.errorString()));
    try {
      FileCopy().copy(folders.onShare("Nucleus.Exe"), disk.path());
      QFAIL("the copy was reported done on a full disk");
    } catch (const FileCopyError& e) {
      QCOMPARE(e.kind(), FileCopyError::Kind::Create);
      QCOMPARE(e.path(), destination);
      QCOMPARE(e.reason(), disk.fullDiskError());
    }
    QCOMPARE(read(destination), QByteArray("old"));
    QStringList left = filesIn(disk.path());
    left.removeAll(NearlyFullFolder::fillerName());
    QCOMPARE(left, QStringList{"Nucleus.Exe"});
  }

  // A copy killed before its rename leaves its temporary file (the size of
  // the program); the next copy of the same program removes it, unless a
  // copy that is still running holds it, or it changed within the last
  // minute, and leaves every other file alone.
  void leftoversOfKilledCopiesAreRemoved_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("ageSeconds");
    QTest::addColumn<bool>("locked");  // held by a copy still running
    QTest::addColumn<bool>("kept");
    QTest::addRow("killed copy's file")
        << "Nucleus.Exe.Ab3dE9.tmp" << qint64(70000) << 61 << false << false;
    QTest::addRow("killed copy's empty file, old")
        << "Nucleus.Exe.Ab3dE9.tmp" << qint64(0) << 61 << false << false;
    // It may be one that a running copy has just made and not yet locked.
    QTest::addRow("empty file just made")
        << "Nucleus.Exe.Ab3dE9.tmp" << qint64(0) << 0 << false << true;
    // Open, unlocked, and written by a program that takes no lock.
    QTest::addRow("file written a moment ago without the lock")
        << "Nucleus.Exe.Ab3dE9.tmp" << qint64(70000) << 0 << false << true;
    QTest::addRow("file written 50 s ago without the lock")
        << "Nucleus.Exe.Ab3dE9.tmp" << qint64(70000) << 50 << false << true;
    QTest::addRow("file of a running copy")
        << "Nucleus.Exe.Ab3dE9.tmp" << qint64(70000) << 60 << true << true;
    QTest::addRow("another program's leftover")
        << "Billing.Exe.Ab3dE9.tmp" << qint64(10) << 60 << false << true;
    QTest::addRow("a user's copy") << "Nucleus.Exe.backup" << qint64(10) << 60 << false << true;
    QTest::addRow("a user's copy ending in .tmp")
        << "Nucleus.Exe.velho.tmp" << qint64(10) << 60 << false << true;
  }
  void leftoversOfKilledCopiesAreRemoved() {
    QFETCH(QString, name);
    QFETCH(qint64, size);
    QFETCH(int, ageSeconds);
    QFETCH(bool, locked);
    QFETCH(bool, kept);
    Folders folders;
    write(folders.onShare("Nucleus.Exe"), "new");
    write(folders.inPrograms("Nucleus.Exe"), "old");
    const QString leftover = folders.inPrograms(name);
    write(leftover, pattern(size, 3));
    {
      QFile file(leftover);
      QVERIFY(file.open(QIODevice::ReadWrite));
      QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds),
                               QFileDevice::FileModificationTime));
    }
    {
      // Its own open file, locked as the running copy holds it.
      const HeldFile holder(leftover, locked);
      QVERIFY(holder.isHeld());
      FileCopy().copy(folders.onShare("Nucleus.Exe"), folders.programs);
    }

    QCOMPARE(read(folders.inPrograms("Nucleus.Exe")), QByteArray("new"));
    QStringList expected{"Nucleus.Exe"};
    if (kept) expected << name;
    expected.sort();
    QCOMPARE(filesIn(folders.programs), expected);
  }
};

QS_TEST_GUILESS_MAIN(TestFileCopy)
#include "tst_FileCopy.moc"
