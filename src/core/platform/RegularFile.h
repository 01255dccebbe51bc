#pragma once

#include <QByteArray>
#include <QString>

namespace qs {

// Files read and saved whole. Only a regular file is read: a FIFO, a device
// or a folder in its place fails like an unreadable file, and looking at it
// never blocks. A save replaces the file whole or not at all.
class RegularFile {
 public:
  enum class Status { Read, Missing, Failed };
  struct Contents {
    Status status = Status::Missing;
    QByteArray bytes;
    QString error;    // Failed: the system's reason, or why the file was refused
    qint64 size = 0;  // Read: the whole file's length, also when not all was read
  };

  // Missing when neither the file nor its folder exists. With `maxBytes` of
  // 0 or more, only that many bytes are read from the start of a longer file.
  static Contents read(const QString& path, qint64 maxBytes = -1);
  // Writes `bytes` beside `path` and then puts them in its place, as
  // FileReplacement does (a killed save's leftovers removed, the rename
  // flushed). Returns an empty text when saved; otherwise the system's
  // reason, with the file at `path` left as it was, byte for byte.
  static QString save(const QString& path, const QByteArray& bytes);
};

}  // namespace qs
