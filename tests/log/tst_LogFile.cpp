// The log file: bounded by rotation, shared whole by two programs at once,
// and never in the way when it cannot be written.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <atomic>
#include <cerrno>
#include <optional>
#include <thread>

#include "../update/FileFaults.h"
#include "NearlyFullFolder.h"
#include "log/LogFile.h"

using namespace qs;

namespace {

#ifndef Q_OS_WIN
// Everything this process writes to stderr while it lives, through a pipe
// (a file would fall under a test's file size limit).
class StderrCapture {
 public:
  StderrCapture() {
    if (::pipe(pipe_) != 0) return;
    ::fcntl(pipe_[0], F_SETFL, O_NONBLOCK);
    saved_ = ::dup(STDERR_FILENO);
    ::dup2(pipe_[1], STDERR_FILENO);
  }
  ~StderrCapture() { text(); }
  // What was written, once the capture has ended.
  QByteArray text() {
    if (saved_ >= 0) {
      ::dup2(saved_, STDERR_FILENO);
      ::close(saved_);
      ::close(pipe_[1]);
      saved_ = -1;
      char buffer[4096];
      ssize_t n;
      while ((n = ::read(pipe_[0], buffer, sizeof buffer)) > 0) text_.append(buffer, n);
      ::close(pipe_[0]);
    }
    return text_;
  }

 private:
  int pipe_[2] = {-1, -1};
  int saved_ = -1;
  QByteArray text_;
};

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
      LogFile log(path, {1000, 4});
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
    LogFile idle(path, {1000, 1});
    LogFile busy(path, {1000, 1});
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
  // and no file is past the limit.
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
    int turns = 0;  // changes from one program's lines to the other's
    for (const QByteArray& line : linesOf(path, keep)) {
      const QRegularExpressionMatch match = shape.match(QString::fromUtf8(line));
      QVERIFY2(match.hasMatch(), line.constData());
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
  // one line on stderr names the file and the reason.
  void failures_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("error");  // the system's error given as the reason; 0: not a file
    QTest::addRow("a file where the folder should be") << "file for folder" << ENOTDIR;
    QTest::addRow("a folder that cannot be made") << "read-only above" << EACCES;
    QTest::addRow("read-only folder") << "read-only" << EACCES;
    QTest::addRow("a FIFO in place of the log") << "fifo" << 0;
    QTest::addRow("a FIFO in place of the lock") << "fifo lock" << 0;
    QTest::addRow("a FIFO put in place of the open log") << "fifo later" << 0;
    QTest::addRow("a folder in place of the log") << "folder" << EISDIR;
  }
  void failures() {
    QFETCH(QString, fault);
    QFETCH(int, error);
#ifdef Q_OS_WIN
    Q_UNUSED(error);
    QSKIP("FIFOs, read-only folders for root and stderr through a pipe are Linux's");
#else
    const QString reason =
        error ? qt_error_string(error) : QStringLiteral("não é um ficheiro normal");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    faults::openForOthers(dir.path());
    const QDir root(dir.path());
    QString path = root.filePath("Registos/QuilletSoftMenu.log");
    const auto readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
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
    } else {
      QVERIFY(root.mkdir("Registos"));
    }
    const QString inPlace = fault == "fifo lock" ? path + ".lock" : path;
    if (fault == "folder") QVERIFY(root.mkdir(inPlace));
    if (fault == "fifo" || fault == "fifo lock")
      QVERIFY(::mkfifo(QFile::encodeName(inPlace).constData(), 0666) == 0);
    LogFile log(path);
    if (fault == "fifo later") {
      QVERIFY(log.append(numberedLine(0)));
      QVERIFY(QFile::remove(path));
      QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0666) == 0);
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

    QVERIFY2(elapsed < 1000, qPrintable(QString::number(elapsed)));
    QCOMPARE(complaint.count('\n'), 1);
    QVERIFY2(complaint.startsWith("registo: ") &&
                 complaint.contains('"' + QFile::encodeName(path) + "\": ") &&
                 complaint.contains(reason.toUtf8()),
             complaint.constData());
    QFileInfo pathInfo(path);
    QVERIFY(!pathInfo.isFile() || pathInfo.size() == 0);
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
      LogFile log(path);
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
