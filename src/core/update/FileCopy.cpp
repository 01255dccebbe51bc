#include "update/FileCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

#include "log/LogCategories.h"
#include "platform/FileReplacement.h"
#include "update/CopyProgress.h"
#include "update/FileCopyError.h"

namespace qs {
namespace {

// Tells the progress that the copy ended, however it ends.
class ProgressScope {
 public:
  ProgressScope(CopyProgress* progress, const QString& fileName, qint64 total)
      : progress_(progress) {
    if (progress_) progress_->begin(fileName, total);
  }
  ~ProgressScope() {
    if (progress_) progress_->end();
  }
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;
  bool advance(qint64 done, qint64 total) { return !progress_ || progress_->advance(done, total); }

 private:
  CopyProgress* progress_;
};

}  // namespace

FileCopy::FileCopy(qint64 bufferSize) : bufferSize_(qMax<qint64>(bufferSize, 1)) {}

QString FileCopy::destinationPath(const QString& source, const QString& destination,
                                  const QString& nameInFolder) {
  const QFileInfo target(destination);
  if (!target.isDir()) return target.absoluteFilePath();
  const QString name = nameInFolder.isEmpty() ? QFileInfo(source).fileName() : nameInFolder;
  return QDir(target.absoluteFilePath()).filePath(name);
}

bool FileCopy::copy(const QString& source, const QString& destination,
                    const QString& nameInFolder) const {
  const QString target = destinationPath(source, destination, nameInFolder);
  const auto buffer = std::make_unique<char[]>(size_t(bufferSize_));

  // The source first: a share that cannot be read leaves the programs folder
  // untouched.
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
    throw FileCopyError(FileCopyError::Kind::Open, source, in.errorString());
  const qint64 total = in.size();

  // Windows replaces no program while it runs: said before a byte is copied.
  if (FileReplacement::isRunningProgram(target))
    throw FileCopyError(FileCopyError::Kind::InUse, target, {});

  // A copy killed before its rename leaves its temporary file; opening this
  // one removes those that nothing has written for a minute and no running
  // copy holds.
  FileReplacement replacement(target);
  const QString opened = replacement.open();
  if (!opened.isEmpty()) throw FileCopyError(FileCopyError::Kind::Create, target, opened);
  qCDebug(lcUpdate).noquote() << QStringLiteral("%1 (%2 bytes) a copiar para %3")
                                     .arg(QDir::toNativeSeparators(source))
                                     .arg(total)
                                     .arg(QDir::toNativeSeparators(replacement.temporaryPath()));
  QFile& out = replacement.file();
  auto fail = [&](const QString& reason) {
    replacement.cancel();
    return FileCopyError(FileCopyError::Kind::Create, target, reason);
  };

  ProgressScope progress(progress_, QFileInfo(target).fileName(), total);
  qint64 done = 0;
  for (;;) {
    const qint64 read = in.read(buffer.get(), bufferSize_);
    if (read < 0)
      throw fail(QStringLiteral("a leitura de \"%1\" falhou: %2")
                     .arg(QDir::toNativeSeparators(source), in.errorString()));
    if (read > 0) {
      // The system's reason for a write the disk cut short, not Qt's
      // "Unknown error" of a short count.
      if (const QString reason = replacement.write(buffer.get(), read); !reason.isEmpty())
        throw fail(reason);
      replacement.startWriteBack(done, read);
      done += read;
    }
    if (!progress.advance(done, total)) {
      replacement.cancel();
      return false;
    }
    if (read < bufferSize_) break;
  }
  // A share that went away or a file replaced while it was read ends early.
  if (done != total || out.size() != total)
    throw fail(QStringLiteral("foram copiados %1 de %2 bytes de \"%3\"")
                   .arg(done)
                   .arg(total)
                   .arg(QDir::toNativeSeparators(source)));
  if (const QString reason = replacement.makeExecutable(); !reason.isEmpty()) throw fail(reason);
  // commit() writes the file through to the disk before it renames it.
  const QString temporary = replacement.temporaryPath();
  const QString committed = replacement.commit();
  if (!committed.isEmpty()) {
    // Started while it was copied.
    if (FileReplacement::isRunningProgram(target))
      throw FileCopyError(FileCopyError::Kind::InUse, target, committed);
    throw fail(committed);
  }
  qCDebug(lcUpdate).noquote() << QDir::toNativeSeparators(temporary) << "posto no lugar de"
                              << QDir::toNativeSeparators(target);
  return true;
}

}  // namespace qs
