#include "backup/BackupScript.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>

#include "db/Connection.h"
#include "db/DbError.h"
#include "log/LogCategories.h"
#include "platform/Error.h"
#include "platform/RegularFile.h"
#include "station/StationFiles.h"

namespace qs {

namespace {

bool isGoLine(QByteArrayView line) {
  return line.trimmed().compare("GO", Qt::CaseInsensitive) == 0;
}

// Runs `work` on a thread of its own and returns once it has finished,
// delivering this thread's events meanwhile; rethrows what it threw.
void runAside(const std::function<void()>& work) {
  std::exception_ptr failure;
  QEventLoop waiting;
  std::unique_ptr<QThread> thread(QThread::create([&] {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
  }));
  QObject::connect(thread.get(), &QThread::finished, &waiting, &QEventLoop::quit,
                   Qt::QueuedConnection);
  thread->start();
  waiting.exec();
  thread->wait();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace

BackupScript BackupScript::read(const QString& path) {
  // A script is a few statements: a file bigger than this is the wrong file.
  constexpr qint64 kMaxBytes = qint64(64) << 20;
  RegularFile::Contents file = RegularFile::read(path, kMaxBytes);
  const bool tooBig = file.status == RegularFile::Status::Read && file.size > kMaxBytes;
  if (file.status == RegularFile::Status::Read && !tooBig) {
    qCInfo(lcBackup).noquote() << "script" << QDir::toNativeSeparators(path) << "lido," << file.size
                               << "bytes";
    return fromBytes(std::move(file.bytes));
  }
  const QString reason =
      tooBig ? QStringLiteral("tem %1 bytes, mais do que os %2 que um script de cópia pode ter")
                   .arg(file.size)
                   .arg(kMaxBytes)
      : file.status == RegularFile::Status::Missing ? QStringLiteral("o ficheiro não existe")
                                                    : file.error;
  qCWarning(lcBackup).noquote() << "script" << QDir::toNativeSeparators(path)
                                << "não lido:" << reason;
  throw Error(Error::Category::Backup,
              QStringLiteral("Não foi possível ler o ficheiro de cópia de segurança %1: %2")
                  .arg(QDir::toNativeSeparators(path), reason));
}

BackupScript BackupScript::fromBytes(QByteArray bytes) {
  BackupScript script;
  // A file that is UTF-8 as a whole is UTF-8 line by line (a line end is
  // never part of a character), and then every batch is made in the
  // buffer itself: a line moves only towards the start, by the line ends,
  // GO lines and blank batches left out, and a batch's NUL takes the place
  // of the GO line after it. Any other file is decoded line by line into a
  // buffer of its own, as the station's files are.
  const bool inPlace = QByteArrayView(bytes).isValidUtf8();
  QByteArray decoded;
  QByteArray& text = inPlace ? bytes : decoded;
  if (!inPlace) decoded.reserve(bytes.size());
  char* const data = bytes.data();
  qsizetype written = 0;
  const auto put = [&](const char* from, qsizetype count) {
    if (inPlace)
      std::memmove(data + written, from, size_t(count));
    else
      decoded.append(from, count);
    written += count;
  };

  qsizetype batchStart = 0;
  bool batchHasLines = false;
  bool batchHasText = false;
  // The last batch's NUL is the one after the buffer's end.
  const auto endBatch = [&](bool last) {
    if (batchHasText) {
      script.batches_.append({batchStart, written - batchStart});
      if (!last) put("", 1);
    } else {
      written = batchStart;
      if (!inPlace) decoded.truncate(written);
    }
    batchStart = written;
    batchHasLines = batchHasText = false;
  };

  static const QByteArray kByteOrderMark("\xef\xbb\xbf");
  const qsizetype size = StationFiles::textLength(bytes);
  qsizetype at = bytes.startsWith(kByteOrderMark) ? kByteOrderMark.size() : 0;
  while (at < size) {
    qsizetype end = bytes.indexOf('\n', at);
    if (end < 0 || end > size) end = size;
    qsizetype length = end - at;
    if (length > 0 && data[at + length - 1] == '\r') --length;
    const QByteArrayView line(data + at, length);
    if (isGoLine(line)) {
      endBatch(false);
    } else {
      if (batchHasLines) put("\n", 1);
      if (inPlace) {
        put(line.data(), length);
      } else {
        const QByteArray utf8 = StationFiles::decodeLine(line.toByteArray()).toUtf8();
        put(utf8.constData(), utf8.size());
      }
      batchHasLines = true;
      batchHasText = batchHasText || !line.trimmed().isEmpty();
    }
    at = end + 1;
  }
  endBatch(true);
  text.resize(written);
  script.text_ = std::move(text);
  return script;
}

const char* BackupScript::batchText(qsizetype index) const {
  return text_.constData() + batches_.at(index).first;
}

QStringList BackupScript::batches() const {
  QStringList texts;
  for (const auto& [start, length] : batches_)
    texts << QString::fromUtf8(text_.constData() + start, length);
  return texts;
}

void BackupScript::run(Connection& connection) const {
  if (connection.inTransaction())
    throw DbError(DbError::Kind::Transaction,
                  QStringLiteral("A cópia de segurança não pode correr dentro de uma transacção."));
  // A Qt connection may be used only on the thread that made it, so the
  // script gets one of its own, made, used and closed on the worker thread.
  // The run waits until the server has finished: a lock another program
  // holds is waited for, however long, as the screen shows it runs.
  runAside([&] {
    const std::unique_ptr<Connection> own =
        connection.openAnother(ConnectionParams::kNoLockTimeout);
    for (qsizetype i = 0; i < batches_.size(); ++i) {
      const QString at = QStringLiteral("lote %1 de %2").arg(i + 1).arg(batches_.size());
      QElapsedTimer timer;
      timer.start();
      try {
        own->executeUtf8Batch(batchText(i));
      } catch (const DbError& e) {
        qCWarning(lcBackup).noquote() << at << "falhou em" << timer.elapsed() << "ms:" << e.text();
        throw;
      }
      qCInfo(lcBackup).noquote() << at << "feito em" << timer.elapsed() << "ms";
    }
  });
}

}  // namespace qs
