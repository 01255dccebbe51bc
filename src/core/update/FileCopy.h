#pragma once

#include <QString>

namespace qs {

class CopyProgress;

// The copy of a module's executable into the programs folder. The new file is
// written beside the old one under a temporary name, flushed to disk, checked
// against the source's length and only then put in place by an atomic rename,
// executable as the umask allows, and the folder flushed after the rename.
// Whatever breaks the copy off leaves the old file as it was and no temporary
// file behind; what a killed copy left is removed by a later copy of the
// same file once it is a minute old (FileReplacement).
class FileCopy {
 public:
  // The one buffer of a copy: 256 KiB, not the 8 KiB pieces the copy used to
  // take. A 300 MB module copied here took 1.3 s in 8 KiB pieces and 0.7 s in
  // 256 KiB pieces (medians of five runs each, the source in the cache and
  // the copy flushed to the disk: 1277 ms against 685 ms); bench_file_copy
  // shows the same, 8 KiB pieces spending a third of the time in calls and
  // the copy keeping up with cp from 64 KiB on. 256 KiB was the steadiest and
  // still fits a processor's cache; nothing a user sees depends on it.
  static constexpr qint64 kBufferSize = qint64(256) << 10;

  explicit FileCopy(qint64 bufferSize = kBufferSize);

  qint64 bufferSize() const { return bufferSize_; }
  // Told about every copy; may be null.
  void setProgress(CopyProgress* progress) { progress_ = progress; }

  // Copies `source` to `destination`, a file or an existing folder. Into a
  // folder the file keeps the source's name, or takes `nameInFolder` when
  // given. Throws FileCopyError: Open (naming the source) when it cannot be
  // read, before the destination is touched; Create (naming the destination)
  // for any failure after that. Returns true once the file is in place, false
  // when the progress broke the copy off: the destination is then as it was.
  bool copy(const QString& source, const QString& destination,
            const QString& nameInFolder = {}) const;

  // The file copy() writes: `destination` made absolute, with the source's
  // name (or `nameInFolder`) appended when it names an existing folder.
  static QString destinationPath(const QString& source, const QString& destination,
                                 const QString& nameInFolder = {});

 private:
  qint64 bufferSize_;
  CopyProgress* progress_ = nullptr;
};

}  // namespace qs
