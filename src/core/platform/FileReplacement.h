#pragma once

#include <QFile>
#include <QString>

namespace qs {

// A new version of a file, written beside it under a temporary name
// ("<name>.XXXXXX.tmp") and put in its place by one rename: whole or not at
// all. While it is written the temporary file is locked (POSIX: flock on the
// open file; Windows: it is open without sharing its deletion, and renamed
// by its handle before it is closed), so that opening the
// next replacement of the same file, in this program or another, removes
// only what a writer that died left behind. After the rename the folder is
// flushed too, so that the new file is still there after a power cut.
class FileReplacement {
 public:
  // A temporary file left unlocked may still be written: by a writer that
  // has just made it and not yet locked it, or by a program that writes it
  // without taking the lock (an older menu, a copy by hand). It is left
  // alone until it has not changed for this long.
  static constexpr int kLeftoverAgeMs = 60000;

  explicit FileReplacement(QString target);
  // Cancels the replacement unless it was committed.
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  QString target() const { return target_; }
  // The temporary file while it is open; empty before open() and after
  // commit() or cancel().
  QString temporaryPath() const { return temporary_; }

  // Removes the target's leftovers, then creates the temporary file, open
  // unbuffered for writing: with the target's own permissions when there is
  // one, else with read and write for all less the umask. Returns the
  // system's reason when it cannot be made, else an empty text.
  QString open();
  QFile& file() { return file_; }
  // Writes all `size` bytes at `data` to the temporary file. A write that the
  // disk cuts short reports no error, so the rest is written again until the
  // system says why it cannot (a full disk). Returns that reason, never
  // empty, or an empty text when all is written.
  QString write(const char* data, qint64 size);
  // Has the system start writing `length` bytes from `offset` to the disk at
  // once, so that the disk works while the writing goes on and the final
  // flush has little left to do (Linux; nothing elsewhere).
  void startWriteBack(qint64 offset, qint64 length);
  // Gives the file the permissions a compiler or installer gives a new
  // program: read, write and execute for all less the umask, and for the
  // group in a folder its group shares (nothing on Windows, where a program
  // needs no such bit). The system's reason when it cannot, else an empty
  // text.
  QString makeExecutable();

  // Puts what was written in the target's place, flushed to the disk. Returns
  // an empty text when done; otherwise the system's reason, with the target
  // as it was and the temporary file gone.
  QString commit();
  // Removes the temporary file; the target stays as it was.
  void cancel();

  // Whether `fileName` is a temporary name of a replacement of `targetName`
  // (both names without folders).
  static bool isTemporaryName(const QString& fileName, const QString& targetName);
  // Removes the temporary files of `target` that no one is writing.
  static void removeLeftovers(const QString& target);
  // Flushes the folder `folder` itself to the disk, so that a rename in it
  // lasts; false when the system could not.
  static bool syncFolder(const QString& folder);
  // Whether the file at `path` is a program that is running (Windows keeps
  // a running program's file from being written, replaced or removed).
  // Always false elsewhere, where the rename replaces it all the same.
  static bool isRunningProgram(const QString& path);

 private:
  QString target_;
  QString temporary_;
  QFile file_;
  // Whether the target's folder is shared by its group (SharedFolder), as
  // open() found it; makeExecutable() gives the group its part by it.
  bool groupShared_ = false;
};

}  // namespace qs
