// The log file: bounded by rotation, shared whole by two programs at once
// and by two users of one computer, never written through a link, and never
// in the way when it cannot be written or another program holds its lock.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#ifdef Q_OS_WIN
#include <io.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <thread>

#include "FileFaults.h"
#include "GroupUsers.h"
#include "LockHolder.h"
#include "NearlyFullFolder.h"
#include "OnWindows.h"
#include "log/LogFile.h"
#include "log/LogLine.h"
#include "platform/SharedFolder.h"

using namespace qs;

namespace {

// Everything this process writes to stderr while it lives, through a pipe
// (a file would fall under a test's file size limit).
class StderrCapture {
 public:
  StderrCapture() {
#ifdef Q_OS_WIN
    if (::_pipe(pipe_, 65536, _O_BINARY) != 0) return;
    std::fflush(stderr);
    saved_ = ::_dup(2);
    ::_dup2(pipe_[1], 2);
#else
    if (::pipe(pipe_) != 0) return;
    ::fcntl(pipe_[0], F_SETFL, O_NONBLOCK);
    saved_ = ::dup(STDERR_FILENO);
    ::dup2(pipe_[1], STDERR_FILENO);
#endif
  }
  ~StderrCapture() { text(); }
  // What was written, once the capture has ended.
  QByteArray text() {
    if (saved_ >= 0) {
      char buffer[4096];
#ifdef Q_OS_WIN
      std::fflush(stderr);
      ::_dup2(saved_, 2);
      ::_close(saved_);
      ::_close(pipe_[1]);
      int n;
      while ((n = ::_read(pipe_[0], buffer, sizeof buffer)) > 0) text_.append(buffer, n);
      ::_close(pipe_[0]);
#else
      ::dup2(saved_, STDERR_FILENO);
      ::close(saved_);
      ::close(pipe_[1]);
      ssize_t n;
      while ((n = ::read(pipe_[0], buffer, sizeof buffer)) > 0) text_.append(buffer, n);
      ::close(pipe_[0]);
#endif
      saved_ = -1;
    }
    return text_;
  }

 private:
  int pipe_[2] = {-1, -1};
  int saved_ = -1;
  QByteArray text_;
};

#ifndef Q_OS_WIN
// Opens the FIFO at `path` for reading after two seconds, which lets a
// writer that waits on it go on: a log that blocks there fails on time
// instead of holding the test for good.
class LateFifoReader {
 public:
  explicit LateFifoReader(const QString& path) : path_(QFile::encodeName(path)) {
    thread_ = std::thread([this] {
      for (int i = 0; i < 40 && !done_; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (done_) return;
      fd_ = ::open(path_.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      while (!done_) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    });
  }
  ~LateFifoReader() {
    done_ = true;
    thread_.join();
    if (fd_ >= 0) ::close(fd_);
  }

 private:
  QByteArray path_;
  std::atomic<bool> done_ = false;
  int fd_ = -1;
  std::thread thread_;
};
#endif

// Lines without their time, to be compared whole.
QByteArray noStamp() { return {}; }

QString numbered(const QString& path, int n) {
  return path + QLatin1Char('.') + QString::number(n);
}

// The lines of the log and its old files, oldest first.
QByteArrayList linesOf(const QString& path, int keep) {
  QByteArrayList lines;
  for (int n = keep; n >= 0; --n) {
    QFile file(n ? numbered(path, n) : path);
    if (!file.open(QIODevice::ReadOnly)) continue;
    const QByteArray bytes = file.readAll();
    if (!bytes.isEmpty() && !bytes.endsWith('\n')) lines << "(no line break at the end)";
    lines += bytes.split('\n');
    lines.removeLast();
  }
  return lines;
}

QByteArray numberedLine(int i) {
  return QByteArray("line ") + QByteArray::number(i).rightJustified(5, '0') + ' ' +
         QByteArray(40, 'x') + '\n';
}

}  // namespace

class TestLogFile : public QObject {
  Q_OBJECT

 private slots:
  // 1 MiB and four old files unless told; past the limit the file moves to
  // .1, the old ones up by one, the oldest is dropped, and no file grows
  // past the limit.
  void rotation() {
    QCOMPARE(LogLimits{}.maxBytes, 1048576);
    QCOMPARE(LogLimits{}.keep, 4);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("QuilletSoftMenu.log");
    const int count = 300;  // 15 KB in 1000-byte files: more than five of them
    {
      LogFile log(path, {1000, 4}, noStamp);
      for (int i = 0; i < count; ++i) QVERIFY(log.append(numberedLine(i)));
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
             (QStringList{"QuilletSoftMenu.log", "QuilletSoftMenu.log.1", "QuilletSoftMenu.log.2",
                          "QuilletSoftMenu.log.3", "QuilletSoftMenu.log.4",
                          "QuilletSoftMenu.log.lock"}));
    for (int n = 0; n <= 4; ++n) {
      const qint64 size = QFileInfo(n ? numbered(path, n) : path).size();
      QVERIFY2(size > 0 && size <= 1000, qPrintable(QString::number(size)));
    }
    // The newest lines, all of them and in order, up to the last.
    const QByteArrayList lines = linesOf(path, 4);
    QVERIFY(lines.size() > 4 * (1000 / numberedLine(0).size()));
    for (int i = 0; i < lines.size(); ++i)
      QCOMPARE(lines[i] + '\n', numberedLine(count - lines.size() + i));
  }

  // A program that wrote last long ago, while another rotated the log more
  // often than old files are kept, writes its next line to the log of now,
  // not to a file that is gone, and rotates nothing that is not full.
  void rotatedByAnother() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("QuilletSoftMenu.log");
    LogFile idle(path, {1000, 1}, noStamp);
    LogFile busy(path, {1000, 1}, noStamp);
    QVERIFY(idle.append(numberedLine(0)));
    for (int i = 1; i <= 60; ++i) QVERIFY(busy.append(numberedLine(i)));  // three rotations
    QVERIFY(idle.append(numberedLine(61)));
    // .1 full, the log after it: more than one file's worth, up to the last.
    const QByteArrayList lines = linesOf(path, 1);
    QVERIFY2(lines.size() > 1000 / numberedLine(0).size(),
             qPrintable(QString::number(lines.size())));
    for (int i = 0; i < lines.size(); ++i)
      QCOMPARE(lines[i] + '\n', numberedLine(62 - lines.size() + i));
  }

  // Two programs writing 20,000 lines each at once to one log that rotates
  // every 128 KiB: every line is there once, whole and in the order written,
  // no file is past the limit, and the times of the lines of both, read as
  // each was written, never go back.
  void twoPrograms() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("Registos/QuilletSoftMenu.log");
    const int lines = 20000;
    const qint64 limit = 128 * 1024;
    const int keep = 60;  // room for all 4 MB, so that none is dropped
    QProcess a, b;
    const QStringList common = {QString::number(lines), QString::number(limit),
                                QString::number(keep)};
    a.start(LOG_WRITER, QStringList{path, "A"} + common);
    b.start(LOG_WRITER, QStringList{path, "B"} + common);
    QVERIFY(a.waitForStarted());
    QVERIFY(b.waitForStarted());
    const QHash<QString, qint64> pid{{"A", a.processId()}, {"B", b.processId()}};
    QVERIFY(a.waitForFinished(120000));
    QVERIFY(b.waitForFinished(120000));
    QCOMPARE(a.exitCode(), 0);
    QCOMPARE(b.exitCode(), 0);
    QCOMPARE(a.readAllStandardError() + b.readAllStandardError(), QByteArray());

    QVERIFY2(QFile::exists(numbered(path, 20)), "fewer rotations than the lines need");
    QVERIFY2(!QFile::exists(numbered(path, keep)), "lines dropped: too few old files kept");
    // Each old file full up to a line, the log not past the limit either.
    for (int n = 0; n < keep; ++n) {
      const QFileInfo info(n ? numbered(path, n) : path);
      if (!info.exists()) continue;
      QVERIFY2(info.size() <= limit, qPrintable(info.fileName()));
      if (n > 0) QVERIFY2(info.size() > limit - 200, qPrintable(info.fileName()));
    }
    static const QRegularExpression shape(
        "^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}[+-]\\d\\d:\\d\\d (\\d+) info qs.start "
        "([AB]) (\\d{5}) x{40}$");
    QHash<QString, int> next{{"A", 0}, {"B", 0}};
    QString last;
    QByteArray lastTime;
    int turns = 0;  // changes from one program's lines to the other's
    for (const QByteArray& line : linesOf(path, keep)) {
      const QRegularExpressionMatch match = shape.match(QString::fromUtf8(line));
      QVERIFY2(match.hasMatch(), line.constData());
      // ISO 8601 in one zone sorts as text.
      const QByteArray time = line.left(line.indexOf(' '));
      QVERIFY2(time >= lastTime, line.constData());
      lastTime = time;
      const QString tag = match.captured(2);
      QCOMPARE(match.captured(1).toLongLong(), pid.value(tag));
      QCOMPARE(match.captured(3).toInt(), next[tag]);
      ++next[tag];
      turns += !last.isEmpty() && tag != last;
      last = tag;
    }
    QVERIFY2(turns > 1, "the two programs did not write at the same time");
    QCOMPARE(next["A"], lines);
    QCOMPARE(next["B"], lines);
  }

  // A log that cannot be written: each line returns at once, dropped, and
  // one line on stderr names the file that failed (the folder, the lock or
  // the log) and the reason. A link in the place of any of them is refused
  // like a FIFO: never followed, nothing written to or made where it
  // points.
  void failures_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("named");  // "folder", "lock" or "log"
    QTest::addColumn<QString>("reason");
    const QString notRegular = QStringLiteral("não é um ficheiro normal");
    const QString link = SharedFolder::linkText();
    QTest::addRow("a file where the folder should be") << "file for folder"
                                                       << "folder" << qt_error_string(ENOTDIR);
    QTest::addRow("a folder that cannot be made")
        << "read-only above"
        << "folder"
        << QStringLiteral("a pasta não pode ser criada (%1)").arg(qt_error_string(EACCES));
    QTest::addRow("read-only folder") << "read-only"
                                      << "lock" << qt_error_string(EACCES);
    QTest::addRow("a FIFO in place of the log") << "fifo"
                                                << "log" << notRegular;
    QTest::addRow("a FIFO in place of the lock") << "fifo lock"
                                                 << "lock" << notRegular;
    QTest::addRow("a FIFO put in place of the open log") << "fifo later"
                                                         << "log" << notRegular;
    QTest::addRow("a folder in place of the log") << "folder"
                                                  << "log" << qt_error_string(EISDIR);
    QTest::addRow("a link in place of the log") << "link"
                                                << "log" << link;
    QTest::addRow("a link to nowhere in place of the log") << "dangling link"
                                                           << "log" << link;
    QTest::addRow("a link in place of the lock") << "link lock"
                                                 << "lock" << link;
    QTest::addRow("a link put in place of the open log") << "link later"
                                                         << "log" << link;
    QTest::addRow("a link as the folder") << "link folder"
                                          << "folder" << QStringLiteral("a pasta ") + link;
  }
  void failures() {
    QFETCH(QString, fault);
    QFETCH(QString, named);
    QFETCH(QString, reason);
    QS_SKIP_ON_WINDOWS(
        "FIFOs, links, read-only folders for root and stderr through a pipe are "
        "made here only on Linux");
#ifndef Q_OS_WIN
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    faults::openForOthers(dir.path());
    const QDir root(dir.path());
    QString path = root.filePath("Registos/QuilletSoftMenu.log");
    const auto readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                          QFile::ReadOther | QFile::ExeOther;
    // Where a link points: a file of the user's that must stay as it is, or
    // one that must not be made.
    const QString target = root.filePath(fault == "dangling link" ? "nenhum" : "alvo");
    const QByteArray targetBytes = "do utilizador\n";
    if (fault.contains("link") && fault != "dangling link") {
      QFile file(target);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(targetBytes);
    }
    const auto linkAt = [&](const QString& at, const QString& to) {
      return ::symlink(QFile::encodeName(to).constData(), QFile::encodeName(at).constData()) == 0;
    };
    if (fault == "file for folder") {
      QFile file(root.filePath("Registos"));
      QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (fault == "read-only above") {
      QVERIFY(root.mkdir("ro"));
      QVERIFY(QFile::setPermissions(root.filePath("ro"), readOnly));
      path = root.filePath("ro/Registos/QuilletSoftMenu.log");
    } else if (fault == "read-only") {
      QVERIFY(root.mkdir("Registos"));
      QVERIFY(QFile::setPermissions(root.filePath("Registos"), readOnly));
    } else if (fault == "link folder") {
      QVERIFY(root.mkdir("Outra"));
      QVERIFY(linkAt(root.filePath("Registos"), root.filePath("Outra")));
    } else {
      QVERIFY(root.mkdir("Registos"));
    }
    const QString inPlace = fault.endsWith("lock") ? path + ".lock" : path;
    if (fault == "folder") QVERIFY(root.mkdir(inPlace));
    if (fault == "fifo" || fault == "fifo lock")
      QVERIFY(::mkfifo(QFile::encodeName(inPlace).constData(), 0666) == 0);
    if (fault == "link" || fault == "dangling link" || fault == "link lock")
      QVERIFY(linkAt(inPlace, target));
    LogFile log(path);
    if (fault.endsWith("later")) {
      QVERIFY(log.append(numberedLine(0)));
      QVERIFY(QFile::remove(path));
      if (fault == "fifo later") QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0666) == 0);
      if (fault == "link later") QVERIFY(linkAt(path, target));
    }
    std::optional<LateFifoReader> reader;
    if (fault.startsWith("fifo")) reader.emplace(inPlace);

    StderrCapture capture;
    QElapsedTimer timer;
    timer.start();
    {
      // Root writes into any folder: the read-only ones refuse an ordinary user.
      std::optional<faults::OrdinaryFileAccess> ordinary;
      if (fault.startsWith("read-only")) ordinary.emplace();
      for (int i = 0; i < 3; ++i) QVERIFY(!log.append(numberedLine(i)));
    }
    const qint64 elapsed = timer.elapsed();
    const QByteArray complaint = capture.text();
    reader.reset();

    const QString file = named == "log"    ? path
                         : named == "lock" ? path + ".lock"
                                           : QFileInfo(path).path();
    QVERIFY2(elapsed < 1000, qPrintable(QString::number(elapsed)));
    QCOMPARE(complaint.count('\n'), 1);
    QVERIFY2(complaint.startsWith("registo: ") &&
                 complaint.contains('"' + QFile::encodeName(file) + "\": ") &&
                 complaint.endsWith(": " + reason.toUtf8() + '\n'),
             complaint.constData());
    QFileInfo pathInfo(path);
    QVERIFY(pathInfo.isSymLink() || !pathInfo.isFile() || pathInfo.size() == 0);
    if (fault.contains("link")) {
      QFile written(target);
      if (fault == "dangling link") {
        QVERIFY2(!written.exists(), "the link was followed to make its target");
      } else {
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), targetBytes);
      }
      QCOMPARE(QDir(root.filePath("Outra")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
               QStringList());
    }
#endif
  }

  // A rotation never renames a link, nor onto one, nor onto anything but a
  // file: the line that would have rotated is dropped, one line on stderr
  // names that file, and what the link points to is left as it is. With the
  // obstacle gone the next line rotates, and the log goes on.
  void rotationRefused_data() {
    QTest::addColumn<int>("at");  // the old file in the way: <log>.<at>
    QTest::addColumn<bool>("link");
    QTest::addRow("a link at .1") << 1 << true;
    QTest::addRow("a link at the oldest") << 4 << true;
    QTest::addRow("a folder at .1") << 1 << false;
  }
  void rotationRefused() {
    QS_SKIP_ON_WINDOWS("links and stderr through a pipe are made here only on Linux");
#ifndef Q_OS_WIN
    QFETCH(int, at);
    QFETCH(bool, link);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("QuilletSoftMenu.log");
    const QString target = dir.filePath("alvo");
    const QString inTheWay = numbered(path, at);
    {
      QFile file(target);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("do utilizador\n");
    }
    for (int n = 1; n < at; ++n) {
      QFile old(numbered(path, n));
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write(numberedLine(-n));
    }
    if (link)
      QVERIFY(::symlink("alvo", QFile::encodeName(inTheWay).constData()) == 0);
    else
      QVERIFY(QDir().mkdir(inTheWay));

    LogFile log(path, {1000, 4}, noStamp);
    const int fill = 1000 / int(numberedLine(0).size());  // the lines that fit in one file
    for (int i = 0; i < fill; ++i) QVERIFY(log.append(numberedLine(i)));
    QByteArray complaint;
    {
      StderrCapture capture;
      QVERIFY(!log.append(numberedLine(fill)));
      QVERIFY(!log.append(numberedLine(fill + 1)));
      complaint = capture.text();
    }
    QCOMPARE(complaint.count('\n'), 1);
    QVERIFY2(complaint.contains('"' + QFile::encodeName(inTheWay) + "\": "), complaint.constData());
    QCOMPARE(QFileInfo(path).size(), fill * numberedLine(0).size());
    QFile untouched(target);
    QVERIFY(untouched.open(QIODevice::ReadOnly));
    QCOMPARE(untouched.readAll(), QByteArray("do utilizador\n"));

    // Tried again with the next line, which rotates, after the line that
    // says what was lost.
    QVERIFY(link ? QFile::remove(inTheWay) : QDir().rmdir(inTheWay));
    QVERIFY(log.append(numberedLine(fill + 2)));
    const QString why =
        link ? SharedFolder::linkText() : QStringLiteral("não é um ficheiro normal");
    const QByteArray notice =
        logLineRest(QCoreApplication::applicationPid(), QtWarningMsg, "qs.log",
                    QStringLiteral("2 linhas do registo perderam-se antes desta: %1: %2")
                        .arg(QDir::toNativeSeparators(inTheWay), why));
    QCOMPARE(linesOf(path, 0),
             (QByteArrayList{notice.chopped(1), numberedLine(fill + 2).chopped(1)}));
    QFile rotated(numbered(path, 1));
    QVERIFY(rotated.open(QIODevice::ReadOnly));
    QCOMPARE(rotated.readAll().count('\n'), fill);
#endif
  }

  // Another program holds the lock for far longer than a line may wait:
  // each line returns within the wait, kept; with the lock free again the
  // next line writes them before itself, in order, with the time they are
  // written. Past what may be kept, lines are counted, and a line before the
  // next says how many were lost and why.
  void heldLock_data() {
    QTest::addColumn<int>("lines");      // written while the lock is held
    QTest::addColumn<int>("keepLines");  // what may be kept, in lines
    QTest::addRow("all kept") << 20 << 64;
    QTest::addRow("past what may be kept") << 20 << 5;
  }
  void heldLock() {
    QFETCH(int, lines);
    QFETCH(int, keepLines);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("Registos/QuilletSoftMenu.log");
    LogLimits limits;
    limits.keptBytes = keepLines * numberedLine(0).size();
    LogFile log(path, limits, noStamp);
    QVERIFY(log.append(numberedLine(0)));

    LockHolder holder(path, 10000);
    QVERIFY(holder.held());
    QElapsedTimer timer;
    timer.start();
    int kept = 0;
    QByteArray complaint;
    {
      StderrCapture capture;
      for (int i = 1; i <= lines; ++i) {
        QElapsedTimer one;
        one.start();
        kept += log.append(numberedLine(i)) ? 1 : 0;
        // The first waits its few milliseconds, the rest one each.
        QVERIFY2(one.elapsed() < 500, qPrintable(QString::number(one.elapsed())));
      }
      complaint = capture.text();
    }
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    // Kept lines are no failure; the first one lost is.
    if (lines <= keepLines)
      QCOMPARE(complaint, QByteArray());
    else
      QCOMPARE(complaint, "registo: não é possível escrever em \"" +
                              QDir::toNativeSeparators(path + ".lock").toUtf8() +
                              "\": o bloqueio está preso por outro programa\n");
    QCOMPARE(kept, qMin(lines, keepLines));
    QCOMPARE(log.keptLines(), kept);
    QCOMPARE(linesOf(path, 0), QByteArrayList{numberedLine(0).chopped(1)});

    holder.release();
    QVERIFY(log.append(numberedLine(lines + 1)));
    QByteArrayList expected;
    for (int i = 0; i <= kept; ++i) expected << numberedLine(i).chopped(1);
    const int lost = lines - kept;
    if (lost > 0) {
      const QByteArray notice =
          logLineRest(QCoreApplication::applicationPid(), QtWarningMsg, "qs.log",
                      QStringLiteral("%1 linhas do registo perderam-se antes desta: %2: o "
                                     "bloqueio está preso por outro programa")
                          .arg(lost)
                          .arg(QDir::toNativeSeparators(path + ".lock")));
      expected << notice.chopped(1);
    }
    expected << numberedLine(lines + 1).chopped(1);
    QCOMPARE(linesOf(path, 0), expected);
    QCOMPARE(log.keptLines(), 0);
  }

  // A line's time is read when it is written, after the lines before it
  // and their wait: kept lines take the time of the write that brings them.
  void timeOfWriting() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("QuilletSoftMenu.log");
    static int clock = 0;
    LogFile log(path, {}, [] { return QByteArray::number(++clock) + ' '; });
    QVERIFY(log.append("a\n"));
    {
      LockHolder holder(path, 10000);
      QVERIFY(holder.held());
      QVERIFY(log.append("b\n"));
      QVERIFY(log.append("c\n"));
    }
    QVERIFY(log.append("d\n"));
    QCOMPARE(linesOf(path, 0), (QByteArrayList{"1 a", "2 b", "2 c", "2 d"}));
  }

  // A station root shared by two users of one computer, set up for their
  // group (README): the log, its lock, its folder and the rotated files are
  // made for the group to write, and each user writes and rotates the
  // other's. Without the set-group-ID bit the group's write bit is left to
  // the umask, and the second user is refused.
  void twoUsers_data() {
    QTest::addColumn<bool>("shared");
    QTest::addRow("folder set up for the group") << true;
    QTest::addRow("folder not set up") << false;
  }
  void twoUsers() {
    QS_REQUIRE_TWO_USERS();
#ifndef Q_OS_WIN
    QFETCH(bool, shared);
    using namespace groupusers;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    faults::openForOthers(dir.path());
    const QString station = dir.filePath("posto");
    QVERIFY(makeGroupFolder(station, shared));
    const QString path = station + "/Registos/QuilletSoftMenu.log";
    const LogLimits limits{3 * numberedLine(0).size(), 4};  // three lines a file
    {
      const UserFileAccess ana(kAna);
      LogFile log(path, limits, noStamp);
      for (int i = 0; i < 4; ++i) QVERIFY(log.append(numberedLine(i)));
    }
    bool ruiWrote = true;
    {
      const UserFileAccess rui(kRui);
      StderrCapture capture;
      LogFile log(path, limits, noStamp);
      for (int i = 4; i < 8; ++i) ruiWrote = log.append(numberedLine(i)) && ruiWrote;
    }
    QCOMPARE(ruiWrote, shared);
    if (!shared) return;
    {
      const UserFileAccess ana(kAna);
      LogFile log(path, limits, noStamp);
      QVERIFY(log.append(numberedLine(8)));
    }
    QByteArrayList expected;
    for (int i = 0; i <= 8; ++i) expected << numberedLine(i).chopped(1);
    QCOMPARE(linesOf(path, 4), expected);
    QCOMPARE(modeOf(station + "/Registos").bits, 02775u);
    for (const QString& file : {path, path + ".lock", path + ".1", path + ".2"}) {
      QCOMPARE(modeOf(file).bits, 0664u);
      QCOMPARE(modeOf(file).group, kGroup);
    }
#endif
  }

  // On a full disk the lines that fit are there, whole; those that do not
  // are dropped without a half line left behind, with one line on stderr.
  void fullDisk() {
#ifdef Q_OS_WIN
    QSKIP("no full disk can be made on Windows here");
#else
    NearlyFullFolder folder;
    QVERIFY2(folder.isValid(), qPrintable(folder.errorString()));
    const QString path = folder.filePath("QuilletSoftMenu.log");
    int written = 0;
    QByteArray complaint;
    {
      StderrCapture capture;
      QVERIFY2(folder.fill(), qPrintable(folder.errorString()));
      LogFile log(path, {}, noStamp);
      for (int i = 0; i < 200; ++i) written += log.append(numberedLine(i)) ? 1 : 0;
      complaint = capture.text();
    }
    QVERIFY2(written < 200, qPrintable(folder.kind()));
    const QByteArrayList lines = linesOf(path, 0);
    QCOMPARE(lines.size(), written);
    for (int i = 0; i < lines.size(); ++i) QCOMPARE(lines[i] + '\n', numberedLine(i));
    QCOMPARE(complaint.count('\n'), 1);
    QVERIFY2(complaint.startsWith("registo: ") && complaint.contains(QFile::encodeName(path)) &&
                 complaint.contains(folder.fullDiskError().toUtf8()),
             complaint.constData());
#endif
  }
};

QTEST_GUILESS_MAIN(TestLogFile)
#include "tst_LogFile.moc"
