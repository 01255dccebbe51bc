#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include "platform/FileReplacement.h"
#include "platform/SharedFolder.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace qs {
namespace {

RegularFile::Contents failed(const QString& error) {
  return {RegularFile::Status::Failed, {}, error};
}

}  // namespace

RegularFile::Contents RegularFile::read(const QString& path, qint64 maxBytes) {
  QFile file;
#ifdef Q_OS_UNIX
  // Opened without blocking, because a FIFO with no writer would hold a
  // plain open for ever; then checked on the open file itself, so that a
  // name swapped in between changes nothing.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) return {};
    return failed(qt_error_string(error));
  }
  struct stat st {};
  const bool statted = ::fstat(fd, &st) == 0;
  const int statError = errno;
  if (!statted || !S_ISREG(st.st_mode)) {
    ::close(fd);
    if (!statted) return failed(qt_error_string(statError));
    return failed(S_ISDIR(st.st_mode) ? qt_error_string(EISDIR) : SharedFolder::notRegularText());
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return failed(file.errorString());
  }
#else
  const QFileInfo info(path);
  if (!info.exists()) return {};
  if (!info.isFile())
    return failed(info.isDir() ? QStringLiteral("é uma pasta") : SharedFolder::notRegularText());
  file.setFileName(path);
  if (!file.open(QIODevice::ReadOnly)) return failed(file.errorString());
#endif
  Contents contents{Status::Read, {}, {}, file.size()};
  if (maxBytes < 0) {
    contents.bytes = file.readAll();
  } else {
    // Read until the limit or the end, not by the size: a file of the
    // system's may say 0 and still have bytes.
    contents.bytes.reserve(qMin(maxBytes, contents.size));
    char piece[65536];
    while (contents.bytes.size() < maxBytes) {
      const qint64 n =
          file.read(piece, qMin<qint64>(sizeof piece, maxBytes - contents.bytes.size()));
      if (n <= 0) break;
      contents.bytes.append(piece, n);
    }
  }
  if (file.error() != QFileDevice::NoError) return failed(file.errorString());
  contents.size = qMax(contents.size, qint64(contents.bytes.size()));
  return contents;
}

QString RegularFile::save(const QString& path, const QByteArray& bytes) {
  FileReplacement file(path);
  const QString opened = file.open();
  if (!opened.isEmpty()) return opened;
  // Unbuffered, so that every write reaches the system here and its failure
  // is seen, not lost in a last flush.
  const QString reason = file.write(bytes.constData(), bytes.size());
  if (!reason.isEmpty()) {
    file.cancel();
    return reason;
  }
  return file.commit();
}

}  // namespace qs
