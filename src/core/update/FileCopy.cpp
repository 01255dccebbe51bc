#include "update/FileCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

#include "log/LogCategories.h"
#include "platform/FileReplacement.h"
#include "platform/SharedFolder.h"
#include "update/CopyProgress.h"
#include "update/FileCopyError.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#endif

namespace qs {
namespace {

#ifdef Q_OS_UNIX
// Past a file-size limit (RLIMIT_FSIZE) the system ends the program with
// SIGXFSZ, which would leave the temporary file behind; ignored, the write
// fails with EFBIG and the copy is cancelled like any other failed write.
void letFileSizeLimitFailWrites() {
  static const bool ignored = [] { return std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR; }();
  Q_UNUSED(ignored);
}

// Read, write and execute for owner, group and others, less the umask: what a
// compiler or installer gives a new program. In a programs folder shared by
// a group, all three for the group whatever the umask says, so that the
// next user's update may replace it.
QFileDevice::Permissions executablePermissions(const QString& folder) {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  const mode_t mode = (0777 & ~mask) | (SharedFolder::groupShared(folder) ? 0070 : 0);
  QFileDevice::Permissions permissions;
  const std::pair<mode_t, QFileDevice::Permissions> bits[] = {
      {S_IRUSR, QFileDevice::ReadOwner | QFileDevice::ReadUser},
      {S_IWUSR, QFileDevice::WriteOwner | QFileDevice::WriteUser},
      {S_IXUSR, QFileDevice::ExeOwner | QFileDevice::ExeUser},
      {S_IRGRP, QFileDevice::ReadGroup},
      {S_IWGRP, QFileDevice::WriteGroup},
      {S_IXGRP, QFileDevice::ExeGroup},
      {S_IROTH, QFileDevice::ReadOther},
      {S_IWOTH, QFileDevice::WriteOther},
      {S_IXOTH, QFileDevice::ExeOther}};
  for (const auto& [bit, flags] : bits)
    if (mode & bit) permissions |= flags;
  return permissions;
}
#endif

// Has the system start writing a piece to the disk at once, so that the disk
// works while the copy goes on and the final flush has little left to do.
void startWriteBack(QFileDevice& file, qint64 offset, qint64 length) {
#ifdef Q_OS_LINUX
  ::sync_file_range(file.handle(), offset, length, SYNC_FILE_RANGE_WRITE);
#else
  Q_UNUSED(file);
  Q_UNUSED(offset);
  Q_UNUSED(length);
#endif
}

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
#ifdef Q_OS_UNIX
  letFileSizeLimitFailWrites();
#endif
  const QString target = destinationPath(source, destination, nameInFolder);
  const auto buffer = std::make_unique<char[]>(size_t(bufferSize_));

  // The source first: a share that cannot be read leaves the programs folder
  // untouched.
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
    throw FileCopyError(FileCopyError::Kind::Open, source, in.errorString());
  const qint64 total = in.size();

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
      throw fail(QStringLiteral("a leitura de \"%1\" falhou: %2").arg(QDir::toNativeSeparators(source), in.errorString()));
    if (read > 0) {
      // The system's reason for a write the disk cut short, not Qt's
      // "Unknown error" of a short count.
      if (const QString reason = replacement.write(buffer.get(), read); !reason.isEmpty())
        throw fail(reason);
      startWriteBack(out, done, read);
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
    throw fail(
        QStringLiteral("foram copiados %1 de %2 bytes de \"%3\"").arg(done).arg(total).arg(QDir::toNativeSeparators(source)));
#ifdef Q_OS_UNIX
  if (!out.setPermissions(executablePermissions(QFileInfo(target).absolutePath())))
    throw fail(out.errorString());
#endif
  // commit() writes the file through to the disk before it renames it.
  const QString temporary = replacement.temporaryPath();
  const QString committed = replacement.commit();
  if (!committed.isEmpty()) throw fail(committed);
  qCDebug(lcUpdate).noquote() << QDir::toNativeSeparators(temporary) << "posto no lugar de"
                              << QDir::toNativeSeparators(target);
  return true;
}

}  // namespace qs
