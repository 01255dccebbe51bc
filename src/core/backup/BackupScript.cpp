#include "backup/BackupScript.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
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

bool isGoLine(const QString& line) {
  return line.trimmed().compare(QLatin1String("GO"), Qt::CaseInsensitive) == 0;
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

QStringList BackupScript::read(const QString& path) {
  // A script is a few statements: a file bigger than this is the wrong file,
  // and as text it would take gigabytes.
  constexpr qint64 kMaxBytes = qint64(64) << 20;
  const RegularFile::Contents file = RegularFile::read(path, kMaxBytes);
  const bool tooBig = file.status == RegularFile::Status::Read && file.size > kMaxBytes;
  if (file.status == RegularFile::Status::Read && !tooBig) {
    qCInfo(lcBackup).noquote() << "script" << QDir::toNativeSeparators(path) << "lido," << file.size
                               << "bytes";
    return StationFiles::splitLines(file.bytes);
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

QStringList BackupScript::batches(const QStringList& lines) {
  QStringList batches;
  QStringList batch;
  const auto flush = [&] {
    if (!batch.join(QString()).trimmed().isEmpty()) batches << batch.join(QLatin1Char('\n'));
    batch.clear();
  };
  for (const QString& line : lines) {
    if (isGoLine(line))
      flush();
    else
      batch << line;
  }
  flush();
  return batches;
}

void BackupScript::run(Connection& connection, const QStringList& batches) {
  if (connection.inTransaction())
    throw DbError(DbError::Kind::Transaction,
                  QStringLiteral("A cópia de segurança não pode correr dentro de uma transacção."));
  // A Qt connection may be used only on the thread that made it, so the
  // script gets one of its own, made, used and closed on the worker thread.
  runAside([&] {
    const std::unique_ptr<Connection> own = connection.openAnother();
    for (qsizetype i = 0; i < batches.size(); ++i) {
      const QString at = QStringLiteral("lote %1 de %2").arg(i + 1).arg(batches.size());
      QElapsedTimer timer;
      timer.start();
      try {
        own->executeBatch(batches[i]);
      } catch (const DbError& e) {
        qCWarning(lcBackup).noquote() << at << "falhou em" << timer.elapsed() << "ms:" << e.text();
        throw;
      }
      qCInfo(lcBackup).noquote() << at << "feito em" << timer.elapsed() << "ms";
    }
  });
}

}  // namespace qs
