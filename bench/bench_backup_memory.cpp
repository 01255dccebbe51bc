// The memory a 64 MiB backup script takes while it runs and keeps after the
// run: the backup's own reading and running of the script (BackupScript, on a
// connection of the layer), against the plainest means, the file read once
// into one buffer and each batch handed from it to the engine's client
// library (sqlite3_exec, PQexec), measured in the same run. Each side runs in
// a process of its own, started from this one, so that neither inherits the
// other's heap; the figures are that process's peak resident memory above
// what it held before the run, and what it still holds once the script is
// gone. Every run must leave one row per batch in the database.
//
//   bench_backup_memory                  both shapes, SQLite and (when the
//                                        test server is configured) PostgreSQL
//   bench_backup_memory --side S ...     one side's run (internal)

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "BenchSummary.h"
#include "TestDatabase.h"
#include "backup/BackupScript.h"
#include "db/Connection.h"
#include "db/Query.h"

using namespace qs;

namespace {

constexpr qint64 kScriptBytes = qint64(64) << 20;
constexpr int kRuns = 3;

// Comment lines make up the bulk, which every engine reads and skips; each
// batch ends with the one insert that shows it ran.
QByteArray makeScript(int linesPerBatch) {
  QByteArray script;
  script.reserve(kScriptBytes);
  const QByteArray filler(30, 'x');
  int batch = 0;
  for (int line = 0;; ++line) {
    const bool endsBatch = linesPerBatch > 0 && line % linesPerBatch == linesPerBatch - 1;
    QByteArray next =
        endsBatch ? "INSERT INTO COPIA_MEMORIA VALUES (" + QByteArray::number(++batch) + ");\nGO\n"
                  : "-- " + QByteArray::number(line) + ' ' + filler + '\n';
    const QByteArray last =
        "INSERT INTO COPIA_MEMORIA VALUES (" + QByteArray::number(batch + 1) + ");\n";
    if (script.size() + next.size() + last.size() > kScriptBytes) {
      script += last;
      break;
    }
    script += next;
  }
  return script;
}

qint64 statusKiB(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(field))
      return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong();
  return -1;
}

// The peak from now on: the kernel's high-water mark reset to the present.
bool resetPeak() {
  QFile refs(QStringLiteral("/proc/self/clear_refs"));
  return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// The file in one buffer of its size, read once.
QByteArray readAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error(qPrintable(file.errorString()));
  QByteArray bytes(file.size(), Qt::Uninitialized);
  if (file.read(bytes.data(), bytes.size()) != bytes.size())
    throw std::runtime_error(qPrintable(file.errorString()));
  return bytes;
}

// The plain side's batches: each GO line becomes the end of the text before
// it, in the buffer itself.
QVector<const char*> splitInPlace(QByteArray& bytes) {
  QVector<const char*> batches;
  char* data = bytes.data();
  qsizetype start = 0;
  for (qsizetype at = 0; at < bytes.size();) {
    qsizetype end = bytes.indexOf('\n', at);
    if (end < 0) end = bytes.size();
    if (QByteArrayView(data + at, end - at).trimmed().compare("GO", Qt::CaseInsensitive) == 0) {
      data[at] = '\0';
      batches << data + start;
      start = end + 1;
    }
    at = end + 1;
  }
  if (start < bytes.size()) batches << data + start;
  return batches;
}

void plainSqlite(const QString& file, const QString& script) {
  sqlite3* db = nullptr;
  if (sqlite3_open(QFile::encodeName(file).constData(), &db) != SQLITE_OK)
    throw std::runtime_error("sqlite3_open");
  sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  {
    QByteArray bytes = readAll(script);
    for (const char* batch : splitInPlace(bytes)) {
      char* message = nullptr;
      if (sqlite3_exec(db, batch, nullptr, nullptr, &message) != SQLITE_OK)
        throw std::runtime_error(message ? message : "sqlite3_exec");
    }
  }
  sqlite3_close(db);
}

void plainPostgres(const QString& conninfo, const QString& script) {
  PGconn* pg = PQconnectdb(conninfo.toUtf8().constData());
  if (PQstatus(pg) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(pg));
  {
    QByteArray bytes = readAll(script);
    for (const char* batch : splitInPlace(bytes)) {
      PGresult* result = PQexec(pg, batch);
      const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
      const std::string error = PQresultErrorMessage(result);
      PQclear(result);
      if (!ok) throw std::runtime_error(error);
    }
  }
  PQfinish(pg);
}

void menu(const ConnectionParams& params, const QString& script) {
  const std::unique_ptr<Connection> connection = Connection::open(params);
  BackupScript::read(script).run(*connection);
}

// One side's run in this process; prints "peak <KiB> kept <KiB>".
int runSide(const QStringList& args) {
  const QString side = args.value(0), engine = args.value(1), target = args.value(2),
                script = args.value(3);
  ConnectionParams params;
  params.engine = engine;
  if (engine == QLatin1String("sqlite")) {
    QDir server = QFileInfo(target).dir();
    params.serverName = server.dirName();
    server.cdUp();
    params.sqliteDataFolder = server.absolutePath();
    params.databaseName = QFileInfo(target).completeBaseName();
  } else {
    params = TestDatabase::postgresParams(target);
  }
  // What either side loads before it reads the script: the engine's client
  // library, Qt's driver on the menu's side.
  if (side == QLatin1String("menu")) Connection::open(params);
  if (!resetPeak()) throw std::runtime_error("/proc/self/clear_refs cannot be written");
  const qint64 before = statusKiB("VmRSS:");
  if (side == QLatin1String("menu"))
    menu(params, script);
  else if (engine == QLatin1String("sqlite"))
    plainSqlite(target, script);
  else
    plainPostgres(QStringLiteral("host=%1 port=%2 user=%3 password=%4 dbname=%5")
                      .arg(params.serverName.section(':', 0, 0), params.serverName.section(':', 1),
                           params.userName, params.password, target),
                  script);
  std::printf("peak %lld kept %lld\n", statusKiB("VmHWM:") - before, statusKiB("VmRSS:") - before);
  return 0;
}

struct Figures {
  qint64 peak = 0;
  qint64 kept = 0;
};

Figures median(QVector<Figures> runs) {
  std::sort(runs.begin(), runs.end(), [](auto a, auto b) { return a.peak < b.peak; });
  Figures m = runs[runs.size() / 2];
  std::sort(runs.begin(), runs.end(), [](auto a, auto b) { return a.kept < b.kept; });
  m.kept = runs[runs.size() / 2].kept;
  return m;
}

int rowsOf(Connection& connection) {
  Query q(connection, QStringLiteral("SELECT COUNT(*) AS N FROM COPIA_MEMORIA"));
  q.open();
  return q.integer(QStringLiteral("N"));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  try {
    if (args.value(0) == QLatin1String("--side")) return runSide(args.mid(1));

    bool ok = true;
    QTemporaryDir scripts;
    const struct {
      const char* name;
      int linesPerBatch;
    } shapes[] = {{"one batch", 0}, {"a batch every 10,000 lines", 10000}};
    QStringList engines{QStringLiteral("sqlite")};
    if (TestDatabase::postgresAvailable()) engines << QStringLiteral("postgresql");
    for (const auto& shape : shapes) {
      const QString script =
          scripts.filePath(QStringLiteral("copia-%1.sql").arg(shape.linesPerBatch));
      const QByteArray bytes = makeScript(shape.linesPerBatch);
      const int batches = int(bytes.count("\nGO\n")) + 1;
      {
        QFile file(script);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
          throw std::runtime_error("cannot write the script");
      }
      for (const QString& engine : engines) {
        QVector<Figures> sides[2];
        for (int run = 0; run < kRuns; ++run) {
          for (int s = 0; s < 2; ++s) {
            // A fresh database for every run: the rows say the run was done.
            TestDatabase db(engine);
            db.connection().execute(QStringLiteral("CREATE TABLE COPIA_MEMORIA (N INTEGER)"));
            const QString target = engine == QLatin1String("sqlite")
                                       ? db.connection().database().databaseName()
                                       : db.params().databaseName;
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(),
                        {"--side", s ? "menu" : "plain", engine, target, script});
            child.waitForFinished(-1);
            const QList<QByteArray> out = child.readAllStandardOutput().trimmed().split(' ');
            if (child.exitCode() != 0 || out.size() != 4) {
              std::fprintf(stderr, "%s side failed: %s\n", s ? "menu" : "plain",
                           child.readAllStandardError().constData());
              return 1;
            }
            if (rowsOf(db.connection()) != batches) {
              std::fprintf(stderr, "%s side left %d rows, not %d\n", s ? "menu" : "plain",
                           rowsOf(db.connection()), batches);
              ok = false;
            }
            sides[s] << Figures{out[1].toLongLong(), out[3].toLongLong()};
          }
        }
        const Figures plain = median(sides[0]), mine = median(sides[1]);
        std::printf(
            "%s, %s (%d batches, %lld bytes): peak %.3f MiB against %.3f MiB, kept "
            "%.3f MiB against %.3f MiB\n",
            qPrintable(engine), shape.name, batches, qint64(bytes.size()), mine.peak / 1024.0,
            plain.peak / 1024.0, mine.kept / 1024.0, plain.kept / 1024.0);
        printSummary("bench_backup_memory",
                     QStringLiteral("%1 %2 peak memory").arg(engine, shape.name), 1.5,
                     double(mine.peak) / double(std::max<qint64>(plain.peak, 1)));
      }
    }
    return ok ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_backup_memory: %s\n", e.what());
    return 1;
  }
}
