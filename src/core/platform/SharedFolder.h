#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace qs {

// A folder that the programs of a station, and the users of one computer,
// write files into at once (the diagnostic log's), and what is done to the
// files in it, on each system in its own way (SharedFolderPosix.cpp,
// SharedFolderWindows.cpp):
//
// - Nothing in it is reached through a link. The folder itself must not be
//   one (a symbolic link; on Windows a junction or any other reparse point
//   too), and a file name in it that is one is refused, never followed:
//   a link planted there would have the program write to, or create, any
//   file its user may write.
// - Nothing waits: a FIFO or a device in a file's place is refused without
//   waiting on it, and a lock is tried for a bounded time only.
// - Where the folder belongs to a group for its members to share (the
//   set-group-ID bit on POSIX, see groupShared()), what is made in it is
//   made for that group to write too, whatever the umask says of the group;
//   on Windows a new file takes the folder's inheritable access list.
//
// Failures are the system's reason as text, or the program's own
// (linkText(), "não é um ficheiro normal"). One thread at a time.
class SharedFolder {
 public:
  // An open file of the folder: a descriptor, or a HANDLE on Windows.
  using Handle = qintptr;
  static constexpr Handle kNoFile = -1;

  // What a name of the folder, or an open file, is now.
  struct Entry {
    enum class Kind { Missing, File, Link, Other };
    Kind kind = Kind::Missing;
    quint64 device = 0;  // with `index`, which file it is
    quint64 index = 0;
    qint64 size = 0;
    bool sameFileAs(const Entry& other) const {
      return kind == Kind::File && other.kind == Kind::File && device == other.device &&
             index == other.index;
    }
  };

  enum class Lock { Taken, Busy, Failed };

  explicit SharedFolder(QString path);
  ~SharedFolder();
  SharedFolder(const SharedFolder&) = delete;
  SharedFolder& operator=(const SharedFolder&) = delete;

  QString path() const { return path_; }
  // `name` in the folder, as a message names it (the system's separators).
  QString shownPath(const QString& name) const;

  // Opens the folder, making it and those above it when missing. Empty when
  // open; otherwise why not, also when it is a link or not a folder.
  QString open();
  void close();

  // Opens the file `name` of the open folder, made when missing: for
  // appending, or to lock (lock()) and nothing else. kNoFile, with the
  // reason, when it cannot be opened or is not a regular file.
  Handle openFile(const QString& name, bool forLock, QString* reason);
  Entry entry(const QString& name) const;
  // Renames `from` to `to` in the folder, replacing `to`; refused when
  // either is a link or anything but a regular file. A missing `from` is
  // no error. Empty when done.
  QString rename(const QString& from, const QString& to);
  QString remove(const QString& name);

  static Entry entryOf(Handle file);
  // Whether a file may stay open between two writes: on Windows a file that
  // another program holds open cannot be renamed, nor replaced by a rename,
  // however it was opened.
  static bool filesStayOpen();
  // Writes all of `bytes` at the end of `file`, which held `sizeBefore`
  // bytes: whole, or, when the disk cuts it short, taken back to that size,
  // so that no half line is left. Empty when written.
  static QString append(Handle file, const QByteArray& bytes, qint64 sizeBefore);
  // Takes the exclusive lock of `file`, trying for at most `waitMs`
  // milliseconds (0: once) while another process holds it.
  static Lock lock(Handle file, int waitMs, QString* reason);
  static void unlock(Handle file);
  static void closeFile(Handle file);

  // Writes `text` straight to the process's standard error, past Qt's
  // messages and stdio's buffer.
  static void printError(const QByteArray& text);
  // What a link in a file's place is refused with.
  static QString linkText() { return QStringLiteral("é uma ligação simbólica"); }
  // What a FIFO, a device or anything else that is not a plain file in a
  // file's place is refused with.
  static QString notRegularText() { return QStringLiteral("não é um ficheiro normal"); }

  // Whether what is made in `folder` is made for its group to write as
  // well: POSIX, when the folder has the set-group-ID bit (files made in it
  // then belong to its group); never on Windows.
  static bool groupShared(const QString& folder);
  // Gives the group the right to read and write `path`, a file or folder
  // this process has just made, when its folder is groupShared(); the
  // folder's group keeps the set-group-ID bit it inherited. False when that
  // was due and failed.
  static bool shareWithGroup(const QString& path);

 private:
  QString path_;
  Handle folder_ = kNoFile;
  bool groupShared_ = false;
};

}  // namespace qs
