#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

#include "AliasSamples.h"
#include "FifoInPlace.h"
#include "GroupUsers.h"
#include "NearlyFullFolder.h"
#include "OnWindows.h"
#include "SystemFiles.h"
#include "TestMain.h"
#include "ThrownError.h"
#include "alias/AliasFile.h"

using namespace qs;

Q_DECLARE_METATYPE(qs::Alias)

namespace {

QByteArray bytesOf(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(f.write(bytes), bytes.size());
}

}  // namespace

// The alias file on disk: refusals that write nothing, replacing in place,
// damaged files, file-system errors and the cross-process lock.
class TestAliasFile : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void refusedAliasWritesNothing_data();
  void refusedAliasWritesNothing();
  void replaceKeepsOthersAndTheirOrder();
  void changeThatThrowsWritesNothing();
  void absentFileIsEmptyAndCreatedOnFirstChange();
  void saveOfTheSameBytesLeavesTheFileAlone_data();
  void saveOfTheSameBytesLeavesTheFileAlone();
  void damagedFileIsRefused_data();
  void damagedFileIsRefused();
  void fileSystemErrorCarriesSystemText();
  void fullDiskKeepsTheOldFile_data();
  void fullDiskKeepsTheOldFile();
  void fifoInPlaceOfTheFileIsRefusedAtOnce();
  void leftoversOfKilledSavesAreRemoved();
  void lockHeldElsewhereFailsAfterBoundedWaitThenStaleLockIsRecovered();
  void emptyLockLeftByAKilledWriterIsTakenOver();
  void readerHoldingTheFileOpen_data();
  void readerHoldingTheFileOpen();
  void twoUsersOfAGroupShareTheFile();

 private:
  QTemporaryDir dir_;
  QString path_;
};

void TestAliasFile::init() {
  QVERIFY(dir_.isValid());
  path_ = dir_.filePath(QStringLiteral("Aliases-%1.cfg").arg(QTest::currentTestFunction()) +
                        QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));
  QFile::remove(path_);
}

void TestAliasFile::refusedAliasWritesNothing_data() {
  QTest::addColumn<Alias>("alias");
  QTest::addColumn<QString>("named");  // the offending text as the message shows it
  const auto withName = [](const QString& name) { return mssql(name); };
  const auto withParam = [](const QString& param) {
    Alias a = mssql(QStringLiteral("GOOD"));
    a.params.insert(2, param);
    return a;
  };
  QTest::addRow("empty name") << withName(QString()) << QStringLiteral("vazio");
  QTest::addRow("line feed in name") << withName("A\nB") << QStringLiteral("\"A\\nB\"");
  QTest::addRow("carriage return in name") << withName("A\rB") << QStringLiteral("\"A\\rB\"");
  QTest::addRow("closing bracket in name") << withName("A]B") << QStringLiteral("\"A]B\"");
  QTest::addRow("opening bracket in name") << withName("[A") << QStringLiteral("\"[A\"");
  QTest::addRow("equals in name") << withName("A=B") << QStringLiteral("\"A=B\"");
  QTest::addRow("line break in driver")
      << Alias{"GOOD", "MS\nSQL", {}} << QStringLiteral("\"MS\\nSQL\"");
  QTest::addRow("line break in key")
      << withParam("SERVER\nNAME=X") << QStringLiteral("\"SERVER\\nNAME=X\"");
  QTest::addRow("line break in value")
      << withParam("SERVER NAME=SRV\n[EVIL]") << QStringLiteral("\"SERVER NAME=SRV\\n[EVIL]\"");
  QTest::addRow("parameter without equals")
      << withParam("SERVER NAME") << QStringLiteral("\"SERVER NAME\"");
  QTest::addRow("empty key") << withParam("=SRV") << QStringLiteral("\"=SRV\"");
  QTest::addRow("key starting with bracket") << withParam("[X]=1") << QStringLiteral("\"[X]=1\"");
  // A NUL read from the company row once reached the file.
  QTest::addRow("NUL in value") << withParam(QStringLiteral("DATABASE NAME=CONT") + QChar(0) + "1")
                                << QStringLiteral("\"DATABASE NAME=CONT\\x001\"");
  QTest::addRow("NUL in name") << withName(QStringLiteral("CONT") + QChar(0))
                               << QStringLiteral("\"CONT\\x00\"");
  QTest::addRow("tab in name") << withName("CONT\t01") << QStringLiteral("\"CONT\\x0901\"");
  QTest::addRow("escape in value")
      << withParam("SERVER NAME=SRV\x1b[2J") << QStringLiteral("\"SERVER NAME=SRV\\x1b[2J\"");
  QTest::addRow("DEL in driver") << Alias{"GOOD", "MSSQL\x7f", {}}
                                 << QStringLiteral("\"MSSQL\\x7f\"");
  QTest::addRow("C1 control in value") << withParam(QStringLiteral("SERVER NAME=SRV") + QChar(0x85))
                                       << QStringLiteral("\"SERVER NAME=SRV\\x85\"");
}

void TestAliasFile::refusedAliasWritesNothing() {
  QFETCH(Alias, alias);
  QFETCH(QString, named);
  AliasFile file(path_);

  // On an absent file: refused, and the file is not created.
  QS_VERIFY_THROWS_ERROR(Error::Category::Alias, file.replaceAlias(alias));
  QVERIFY(!QFile::exists(path_));

  file.replaceAlias(mssql(QStringLiteral("QVXGERAL")));
  file.replaceAlias(mssql(QStringLiteral("GOOD")));
  const QByteArray before = bytesOf(path_);

  try {
    file.replaceAlias(alias);
    QFAIL("the alias was accepted");
  } catch (const Error& e) {
    QCOMPARE(e.category(), Error::Category::Alias);
    QVERIFY2(e.text().contains(named), qPrintable(e.text()));
  }
  QS_VERIFY_THROWS_ERROR(Error::Category::Alias,
                         file.update([&alias](AliasConfig& config) { config.addAlias(alias); }));
  // Among several to save at once, the good ones before it are not saved.
  QS_VERIFY_THROWS_ERROR(Error::Category::Alias,
                         file.replaceAliases({mssql(QStringLiteral("GOOD"), "SRV02"), alias}));
  QCOMPARE(bytesOf(path_), before);
}

void TestAliasFile::replaceKeepsOthersAndTheirOrder() {
  AliasFile file(path_);
  for (const char* n : {"QVXGERAL", "CONTAB", "FACTURA"}) file.replaceAlias(mssql(n));

  file.replaceAlias(mssql(QStringLiteral("CONTAB"), QStringLiteral("SRV02")));
  AliasConfig config = file.read();
  QCOMPARE(namesOf(config), (QStringList{"QVXGERAL", "CONTAB", "FACTURA"}));
  QCOMPARE(file.find(QStringLiteral("CONTAB")), mssql(QStringLiteral("CONTAB"), "SRV02"));
  QCOMPARE(file.find(QStringLiteral("QVXGERAL")), mssql(QStringLiteral("QVXGERAL")));
  QCOMPARE(file.find(QStringLiteral("FACTURA")), mssql(QStringLiteral("FACTURA")));

  file.replaceAlias(mssql(QStringLiteral("SALARIOS")));
  QCOMPARE(namesOf(file.read()), (QStringList{"QVXGERAL", "CONTAB", "FACTURA", "SALARIOS"}));
  // Several at once, in order: one named twice ends as the last says.
  file.replaceAliases({mssql(QStringLiteral("IMOBILIZADO")),
                       mssql(QStringLiteral("FACTURA"), "SRV03"),
                       mssql(QStringLiteral("IMOBILIZADO"), "SRV04")});
  QCOMPARE(namesOf(file.read()),
           (QStringList{"QVXGERAL", "CONTAB", "FACTURA", "SALARIOS", "IMOBILIZADO"}));
  QCOMPARE(file.find(QStringLiteral("FACTURA")), mssql(QStringLiteral("FACTURA"), "SRV03"));
  QCOMPARE(file.find(QStringLiteral("IMOBILIZADO")), mssql(QStringLiteral("IMOBILIZADO"), "SRV04"));
  QVERIFY(!file.find(QStringLiteral("contab")));
  QVERIFY(!QFile::exists(file.lockPath()));
}

void TestAliasFile::changeThatThrowsWritesNothing() {
  AliasFile file(path_);
  QVERIFY_THROWS_EXCEPTION(std::runtime_error, file.update([](AliasConfig& config) {
    config.addAlias(mssql(QStringLiteral("A")));
    throw std::runtime_error("stop");
  }));
  QVERIFY(!QFile::exists(path_));

  file.replaceAlias(mssql(QStringLiteral("A")));
  const QByteArray before = bytesOf(path_);
  QVERIFY_THROWS_EXCEPTION(std::runtime_error, file.update([](AliasConfig& config) {
    config.deleteAlias(QStringLiteral("A"));
    config.addAlias(mssql(QStringLiteral("B")));
    throw std::runtime_error("stop");
  }));
  QCOMPARE(bytesOf(path_), before);
  // The lock was given back: the next change goes through at once.
  file.setLockTimeoutMs(0);
  file.replaceAlias(mssql(QStringLiteral("B")));
  QCOMPARE(namesOf(file.read()), (QStringList{"A", "B"}));
}

void TestAliasFile::absentFileIsEmptyAndCreatedOnFirstChange() {
  AliasFile file(path_);
  QVERIFY(file.read().aliases().isEmpty());
  QVERIFY(!file.find(QStringLiteral("QVXGERAL")));
  file.replaceAlias(mssql(QStringLiteral("QVXGERAL")));
  QCOMPARE(bytesOf(path_), QByteArray("[QVXGERAL]\nDRIVER=MSSQL\nDATABASE NAME=QVXGERAL\n"
                                      "TDS PACKET SIZE=8192\nSERVER NAME=SRV01\n"
                                      "USER NAME=QVX_ADM\n"));
}

// The menu writes its alias at every start; most starts write what the file
// already holds, and then neither the file nor its time may change.
void TestAliasFile::saveOfTheSameBytesLeavesTheFileAlone_data() {
  QTest::addColumn<Alias>("second");
  QTest::addColumn<bool>("asChange");  // through update() rather than replaceAlias()
  QTest::addColumn<bool>("written");
  QTest::addRow("the same alias again") << mssql(QStringLiteral("CONTAB")) << false << false;
  QTest::addRow("the same alias again, as a change")
      << mssql(QStringLiteral("CONTAB")) << true << false;
  QTest::addRow("another server") << mssql(QStringLiteral("CONTAB"), "SRV02") << false << true;
  QTest::addRow("another server, as a change")
      << mssql(QStringLiteral("CONTAB"), "SRV02") << true << true;
  QTest::addRow("another alias") << mssql(QStringLiteral("FACTURA")) << false << true;
}

void TestAliasFile::saveOfTheSameBytesLeavesTheFileAlone() {
  QFETCH(Alias, second);
  QFETCH(bool, asChange);
  QFETCH(bool, written);
  AliasFile file(path_);
  for (const char* n : {"QVXGERAL", "CONTAB"}) file.replaceAlias(mssql(n));
  // Long ago, so that any write would move the time on.
  const QDateTime longAgo = QDateTime::fromSecsSinceEpoch(1000000000, Qt::UTC);
  {
    QFile f(path_);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(longAgo, QFileDevice::FileModificationTime));
  }
  const quint64 before = fileIdentity(path_);
  QVERIFY(before != 0);
  const QByteArray bytesBefore = bytesOf(path_);

  if (asChange)
    file.update([&second](AliasConfig& config) { config.replaceAlias(second); });
  else
    file.replaceAlias(second);

  const bool sameFile = fileIdentity(path_) == before;
  const bool sameTime = QFileInfo(path_).lastModified() == longAgo;
  QCOMPARE(sameFile, !written);
  QCOMPARE(sameTime, !written);
  QCOMPARE(bytesOf(path_) != bytesBefore, written);
  QCOMPARE(file.find(second.name), second);
  QVERIFY(!QFile::exists(file.lockPath()));
}

void TestAliasFile::damagedFileIsRefused_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addRow("cut off") << QByteArray("[QVXGERAL]\nDRIVER=MSSQL\nSERVER NAME=SR");
  QTest::addRow("not UTF-8") << QByteArray("[CONTAB\xC7]\nDRIVER=MSSQL\n");
  QTest::addRow("garbled") << QByteArray("\0\0\0\0\n", 5);
}

void TestAliasFile::damagedFileIsRefused() {
  QFETCH(QByteArray, bytes);
  writeBytes(path_, bytes);
  AliasFile file(path_);
  try {
    file.read();
    QFAIL("the damaged file was read");
  } catch (const Error& e) {
    QCOMPARE(e.category(), Error::Category::Alias);
    QVERIFY2(e.text().contains(QDir::toNativeSeparators(path_)), qPrintable(e.text()));
  }
  // A change must not paper over the damage by writing a fresh file.
  QS_VERIFY_THROWS_ERROR(Error::Category::Alias,
                         file.replaceAlias(mssql(QStringLiteral("QVXGERAL"))));
  QCOMPARE(bytesOf(path_), bytes);
}

void TestAliasFile::fileSystemErrorCarriesSystemText() {
  QVERIFY(QDir().mkpath(path_));  // a folder where the file should be
  QFile probe(path_);
  QVERIFY(!probe.open(QIODevice::ReadOnly));
  AliasFile file(path_);
  try {
    file.replaceAlias(mssql(QStringLiteral("QVXGERAL")));
    QFAIL("a folder was taken for the alias file");
  } catch (const Error& e) {
    QCOMPARE(e.category(), Error::Category::Alias);
    QVERIFY2(e.text().contains(folderInPlaceText()), qPrintable(e.text()));
  }
}

void TestAliasFile::fullDiskKeepsTheOldFile_data() {
  QTest::addColumn<Alias>("alias");
  QTest::addColumn<QString>("filler");  // how the changed alias swells the file
  QTest::addColumn<bool>("noRoomForTheLock");
  // The start-up's own change, which an emptied file would turn into the
  // loss of every other alias: the central alias on a server of the same
  // name's length (the same alias again is not written at all).
  QTest::addRow("central alias on another server")
      << mssql(QStringLiteral("QVXGERAL"), QStringLiteral("SRV02")) << "" << false;
  QTest::addRow("new alias much larger than the room left")
      << mssql(QStringLiteral("SALARIOS0001")) << QString(9000, QLatin1Char('S')) << false;
  // The lock cannot be made either: the message names it and says why.
  QTest::addRow("no room for the lock")
      << mssql(QStringLiteral("QVXGERAL"), QStringLiteral("SRV02")) << "" << true;
}

void TestAliasFile::fullDiskKeepsTheOldFile() {
  QFETCH(Alias, alias);
  QFETCH(QString, filler);
  QFETCH(bool, noRoomForTheLock);
  QS_SKIP_ON_WINDOWS("no full disk can be made on Windows here");
  NearlyFullFolder disk;
  QVERIFY2(disk.isValid(), qPrintable(disk.errorString()));
  qInfo("the full disk is a %s", qPrintable(disk.kind()));
  const QString path = disk.filePath(QStringLiteral("Aliases.cfg"));
  AliasFile file(path);
  for (const char* name : {"QVXGERAL", "CONTAB0001", "FACTURA0001", "STOCKS0001"})
    file.replaceAlias(mssql(QString::fromLatin1(name)));
  const QByteArray before = bytesOf(path);
  QVERIFY2(disk.fill(), qPrintable(disk.errorString()));
  if (noRoomForTheLock) QVERIFY2(disk.fillUp(), qPrintable(disk.errorString()));

  if (!filler.isEmpty()) alias.params << QStringLiteral("NOTE=") + filler;
  try {
    file.replaceAlias(alias);
    QFAIL("the alias file was reported saved on a full disk");
  } catch (const Error& e) {
    QCOMPARE(e.category(), Error::Category::Alias);
    QVERIFY2(e.text().contains(QDir::toNativeSeparators(noRoomForTheLock ? file.lockPath() : path)),
             qPrintable(e.text()));
    QVERIFY2(e.text().contains(disk.fullDiskError()), qPrintable(e.text()));
  }
  QCOMPARE(bytesOf(path), before);
  // Neither a temporary file nor the lock is left behind.
  QStringList left =
      QDir(disk.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  left.removeAll(NearlyFullFolder::fillerName());
  left.removeAll(NearlyFullFolder::fillerName() + QStringLiteral("2"));
  QCOMPARE(left, QStringList{QStringLiteral("Aliases.cfg")});
}

void TestAliasFile::fifoInPlaceOfTheFileIsRefusedAtOnce() {
  QS_SKIP_ON_WINDOWS("Windows keeps no FIFO in a folder");
  // Should the read block after all, it would get a valid file to replace.
  FifoInPlace fifo(path_, "[QVXGERAL]\nDRIVER=MSSQL\n");
  QVERIFY(fifo.isValid());
  AliasFile file(path_);
  QElapsedTimer timer;
  timer.start();
  try {
    file.replaceAlias(mssql(QStringLiteral("QVXGERAL")));
    QFAIL("a FIFO was taken for the alias file");
  } catch (const Error& e) {
    QCOMPARE(e.category(), Error::Category::Alias);
    QVERIFY2(e.text().contains(QDir::toNativeSeparators(path_)), qPrintable(e.text()));
    QVERIFY2(e.text().contains(QStringLiteral("não é um ficheiro normal")), qPrintable(e.text()));
  }
  QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed()) + " ms"));
  QVERIFY(!QFileInfo(path_).isFile());  // still the FIFO: nothing replaced it
  QVERIFY(!QFile::exists(file.lockPath()));
  QS_VERIFY_THROWS_ERROR(Error::Category::Alias, file.read());
}

// A program killed between writing and renaming leaves its temporary file;
// the next save removes it once it is a minute old, but not one that a save
// still running holds.
void TestAliasFile::leftoversOfKilledSavesAreRemoved() {
  AliasFile file(path_);
  file.replaceAlias(mssql(QStringLiteral("QVXGERAL")));
  const QString killed = path_ + QStringLiteral(".k1LLed.tmp");
  const QString running = path_ + QStringLiteral(".RunN1n.tmp");
  const QString usersCopy = path_ + QStringLiteral(".backup");
  for (const QString& path : {killed, running, usersCopy}) {
    writeBytes(path, "[QVXGERAL]\n");
    QFile aged(path);
    QVERIFY(aged.open(QIODevice::ReadWrite));
    QVERIFY(aged.setFileTime(QDateTime::currentDateTime().addSecs(-61),
                             QFileDevice::FileModificationTime));
  }
  {
    const HeldFile holder(running, true);
    QVERIFY(holder.isHeld());
    file.replaceAlias(mssql(QStringLiteral("CONTAB")));
  }

  QCOMPARE(namesOf(file.read()), (QStringList{"QVXGERAL", "CONTAB"}));
  QVERIFY(!QFile::exists(killed));
  QVERIFY(QFile::exists(running));
  QVERIFY(QFile::exists(usersCopy));
}

void TestAliasFile::lockHeldElsewhereFailsAfterBoundedWaitThenStaleLockIsRecovered() {
  AliasFile file(path_);
  file.replaceAlias(mssql(QStringLiteral("QVXGERAL")));
  const QByteArray before = bytesOf(path_);

  QProcess holder;
  holder.start(QStringLiteral(ALIAS_WRITER), {QStringLiteral("hold"), path_});
  QVERIFY(holder.waitForStarted());
  QVERIFY(holder.waitForReadyRead(10000));
  QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));

  file.setLockTimeoutMs(300);
  try {
    file.replaceAlias(mssql(QStringLiteral("CONTAB")));
    QFAIL("the change went through while another program held the lock");
  } catch (const Error& e) {
    QCOMPARE(e.category(), Error::Category::Alias);
    QVERIFY2(e.text().contains(QStringLiteral("outro programa")), qPrintable(e.text()));
  }
  QCOMPARE(bytesOf(path_), before);
  // An alias the file already holds as it is needs no change, so it does not
  // wait for the lock (which would fail as above).
  file.replaceAlias(mssql(QStringLiteral("QVXGERAL")));
  QCOMPARE(bytesOf(path_), before);

  // The holder dies without giving the lock back.
  holder.kill();
  QVERIFY(holder.waitForFinished());
  QVERIFY(QFile::exists(file.lockPath()));

  file.setLockTimeoutMs(AliasFile::kDefaultLockTimeoutMs);
  file.replaceAlias(mssql(QStringLiteral("CONTAB")));
  QCOMPARE(namesOf(file.read()), (QStringList{"QVXGERAL", "CONTAB"}));
}

void TestAliasFile::emptyLockLeftByAKilledWriterIsTakenOver() {
  // A writer killed between creating the lock file and writing its process id
  // leaves an empty lock that names no one.
  AliasFile file(path_);
  QFile lock(file.lockPath());
  QVERIFY(lock.open(QIODevice::WriteOnly));

  file.setLockTimeoutMs(300);  // a fresh one may still be someone's: wait
  QS_VERIFY_THROWS_ERROR(Error::Category::Alias,
                         file.replaceAlias(mssql(QStringLiteral("QVXGERAL"))));
  QVERIFY(!QFile::exists(path_));

  QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                           QFileDevice::FileModificationTime));
  lock.close();
  file.replaceAlias(mssql(QStringLiteral("QVXGERAL")));
  QCOMPARE(file.find(QStringLiteral("QVXGERAL")), mssql(QStringLiteral("QVXGERAL")));
  QVERIFY(!QFile::exists(file.lockPath()));
}

// Another program reading the file while it is replaced (a module looking
// up its alias): Linux renames over it at once, the reader keeping what it
// opened; Windows will not replace a file opened without sharing its removal,
// so the save waits a moment for the reader, saves when it has closed the
// file, and otherwise says so and leaves the file as it was.
void TestAliasFile::readerHoldingTheFileOpen_data() {
  QTest::addColumn<int>("heldMs");
  QTest::addColumn<bool>("saved");
  QTest::addRow("closed within the wait") << 300 << true;
  QTest::addRow("kept open past the wait") << 4000 << !kOnWindows;
}

void TestAliasFile::readerHoldingTheFileOpen() {
  QFETCH(int, heldMs);
  QFETCH(bool, saved);
  AliasFile file(path_);
  file.replaceAlias(mssql(QStringLiteral("QVXGERAL")));
  const QByteArray before = bytesOf(path_);

  QProcess reader;
  reader.start(QStringLiteral(ALIAS_WRITER),
               {QStringLiteral("read"), path_, QString::number(heldMs)});
  QVERIFY(reader.waitForStarted());
  QVERIFY(reader.waitForReadyRead(10000));
  QCOMPARE(reader.readLine().trimmed(), QByteArray("open"));
  try {
    file.replaceAlias(mssql(QStringLiteral("CONTAB")));
    QVERIFY2(saved, "saved over a reader that kept the file open");
    QCOMPARE(namesOf(file.read()), (QStringList{"QVXGERAL", "CONTAB"}));
  } catch (const Error& e) {
    QVERIFY2(!saved, qPrintable(e.text()));
    QCOMPARE(e.category(), Error::Category::Alias);
    QVERIFY2(e.text().contains(QDir::toNativeSeparators(path_)), qPrintable(e.text()));
    QCOMPARE(bytesOf(path_), before);
    // No temporary file of the save is left.
    QCOMPARE(QDir(QFileInfo(path_).path())
                 .entryList({QFileInfo(path_).fileName() + QStringLiteral(".*.tmp")}, QDir::Files),
             QStringList());
  }
  QVERIFY(reader.waitForFinished(20000));
}

// Two users of one computer on a station root set up for their group: the
// alias file and its lock are made for the group to write, and each user
// changes the aliases the other wrote.
void TestAliasFile::twoUsersOfAGroupShareTheFile() {
  QS_REQUIRE_TWO_USERS();
#ifndef Q_OS_WIN
  using namespace groupusers;
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  QVERIFY(QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | QFile::ExeOther));
  const QString station = dir.filePath("posto");
  QVERIFY(makeGroupFolder(station, true));
  const QString path = station + "/Aliases.cfg";
  Mode lockWhileHeld;
  {
    const UserFileAccess ana(kAna);
    AliasFile(path).replaceAlias(mssql(QStringLiteral("QVXGERAL")));
  }
  {
    const UserFileAccess rui(kRui);
    AliasFile file(path);
    file.update([&](AliasConfig& config) {
      lockWhileHeld = modeOf(file.lockPath());
      config.replaceAlias(mssql(QStringLiteral("CONTAB")));
    });
  }
  {
    const UserFileAccess ana(kAna);
    AliasFile(path).replaceAlias(mssql(QStringLiteral("QVXGERAL"), QStringLiteral("SRV02")));
  }
  QCOMPARE(namesOf(AliasFile(path).read()), (QStringList{"QVXGERAL", "CONTAB"}));
  QCOMPARE(AliasFile(path).find("QVXGERAL"), mssql(QStringLiteral("QVXGERAL"), "SRV02"));
  QCOMPARE(modeOf(path).bits, 0664u);
  QCOMPARE(modeOf(path).group, kGroup);
  QCOMPARE(lockWhileHeld.bits, 0664u);
  QCOMPARE(lockWhileHeld.group, kGroup);
#endif
}

QS_TEST_GUILESS_MAIN(TestAliasFile)
#include "tst_AliasFile.moc"
