/*
 * Reads a backup script, cuts it into batches and executes them on a connection. The text from
 * read() goes to batches(), whose list run() works through on a second thread while a local event
 * loop serves the calling one. An unreadable file surfaces as BackupError; whatever a batch throws
 * is carried back to the caller of run().
 */
#include "backup/BackupScript.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <exception>
#include <memory>

#include "backup/BackupError.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "station/StationFiles.h"

namespace qs {

namespace {

BackupError unreadable(const QString& path, const QString& reason) {
  return BackupError(QStringLiteral("Não foi possível ler o ficheiro de cópia de segurança %1: %2")
                         .arg(QDir::toNativeSeparators(path), reason));
}

bool isGoLine(QStringView line) {
  return line.trimmed().compare(QLatin1String("GO"), Qt::CaseInsensitive) == 0;
}

}  // namespace

QString BackupScript::read(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw unreadable(path, file.errorString());
  const QByteArray bytes = file.readAll();
  // readAll() returns the bytes it got even when it fails midway, so without this check a
  // truncated script would pass as whole.
  if (file.error() != QFileDevice::NoError) throw unreadable(path, file.errorString());
  return StationFiles::decodeLine(bytes);
}

QStringList BackupScript::batches(const QString& script) {
  QStringList batches;
  QString batch;
  const auto flush = [&] {
    if (!batch.trimmed().isEmpty()) batches << batch;
    batch.clear();
  };
  qsizetype start = 0;
  while (start < script.size()) {
    qsizetype end = script.indexOf(QLatin1Char('\n'), start);
    // "A\nGO\nB" gives the lines "A\n", "GO\n" and "B", hence the batches "A\n" and "B".
    end = end < 0 ? script.size() : end + 1;  // the line with its line end
    const QStringView line = QStringView(script).mid(start, end - start);
    if (isGoLine(line))
      flush();
    else
      batch += line;
    start = end;
  }
  flush();
  return batches;
}

void BackupScript::run(Connection& connection, const QStringList& batches) {
  if (connection.inTransaction())
    throw DbError(DbError::Category::Transaction,
                  QStringLiteral("A cópia de segurança não pode correr dentro de uma transacção."));
  std::exception_ptr failure;
  QEventLoop waiting;
  std::unique_ptr<QThread> server(QThread::create([&] {
    try {
      for (const QString& batch : batches) connection.executeBatch(batch);
    } catch (...) {
      failure = std::current_exception();
    }
  }));
  // Queued, so a quit posted before exec() starts still ends the loop.
  QObject::connect(server.get(), &QThread::finished, &waiting, &QEventLoop::quit,
                   Qt::QueuedConnection);
  server->start();
  waiting.exec();
  // finished comes before the thread has fully ended; failure is read and the thread object
  // destroyed only after this.
  server->wait();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace qs
