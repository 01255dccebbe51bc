// From a click on a module button to the module's process started, with the
// programs folder up to date (no copy): the launch sequence the click handler
// runs, inside its error guard, against the same work done by hand with plain
// Qt calls in the same run: the same statements through QSqlQuery in the same
// transactions, the same alias file writes through QLockFile and QSaveFile
// (and none where the file already holds the alias),
// one QProcess::startDetached. Median over 200 clicks each, on SQLite and
// (when configured) PostgreSQL.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "CentralSchema.h"
#include "LaunchBenchStation.h"
#include "SampleRows.h"
#include "TestDatabase.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "launch/ReportingProgramStarter.h"
#include "schema/CentralQueries.h"

using namespace qs;

namespace {

constexpr int kClicks = 200;
constexpr double kTarget = 1.3;
const QString kKey = QStringLiteral("CONTAB");

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

[[noreturn]] void fail(const QString& what, const QSqlError& error) {
  throw DbError(DbError::Category::Statement, what + ": " + error.text());
}

// The click by hand: what the launch does for the accounting module of
// company 1, written out with Qt's own classes.
class PlainClick {
 public:
  PlainClick(QSqlDatabase db, QString computer, QString aliasPath, QString folder)
      : db_(std::move(db)),
        computer_(std::move(computer)),
        aliasPath_(std::move(aliasPath)),
        folder_(std::move(folder)) {
    // Start-up reads EMPRESAS once; the click finds the company among its rows.
    QSqlQuery q(db_);
    if (!q.exec(QStringLiteral("SELECT * FROM EMPRESAS"))) fail("EMPRESAS", q.lastError());
    while (q.next()) companies_.push_back(q.record());
  }

  void run() {
    // The old rows of this computer and key, each deleted in its own transaction.
    for (const QSqlRecord& row : selectHandover())
      if (row.value("APLICACAO").toString() == kKey &&
          row.value("COMP_NAME").toString() == computer_) {
        transaction();
        QSqlQuery del(db_);
        del.prepare(central::paramutilUpdates().deleteSql);
        del.bindValue(":OLD_COMP_NAME", row.value("COMP_NAME"));
        del.bindValue(":OLD_UTIL", row.value("UTIL"));
        del.bindValue(":OLD_EMPNRO", row.value("EMPNRO"));
        del.bindValue(":OLD_APLICACAO", row.value("APLICACAO"));
        if (!del.exec()) fail("delete", del.lastError());
        commit();
      }
    selectHandover();
    selectHandover();

    const QSqlRecord* company = nullptr;
    for (const QSqlRecord& r : companies_)
      if (r.value("EMPNRO").toInt() == 1) company = &r;
    if (!company) throw DbError(DbError::Category::Data, "no company 1");

    transaction();
    QSqlQuery insert(db_);
    insert.prepare(central::paramutilUpdates().insertSql);
    insert.bindValue(":COMP_NAME", computer_);
    insert.bindValue(":UTIL", QStringLiteral("ANA"));
    insert.bindValue(":EMPNRO", 1);
    insert.bindValue(":APLICACAO", kKey);
    insert.bindValue(":ANO", QStringLiteral("2026"));
    insert.bindValue(":DATA", QDateTime(QDate(2026, 12, 18), QTime(0, 0)));
    insert.bindValue(":PASSWOR", QStringLiteral("SEGREDO"));
    if (!insert.exec()) fail("insert", insert.lastError());
    commit();

    auto text = [company](const char* column) { return company->value(column).toString(); };
    writeAlias("QVXGESVENDAS", "QVXGESVENDAS", text("MTBDFACTURA"));
    writeAlias(text("BDCONTAB"), text("BDCONTAB"), text("MTBDCONTAB"));
    writeAlias(text("BDFACTURA"), text("BDFACTURA"), text("MTBDFACTURA"));
    writeAlias(text("BDSALARIOS"), text("BDSALARIOS"), text("MTBDSALARIOS"));
    writeAlias("TPXSALSTANDARD", "TPXSALSTANDARD", text("MTBDSALARIOS"));
    writeAlias(text("BDESPECIF01"), text("BDESPECIF01"), text("MTBDESPECIF01"));
    writeAlias(text("BDESPECIF02"), text("BDESPECIF02"), text("MTBDESPECIF02"));

    if (!QProcess::startDetached(QDir(folder_).filePath("Ledger.exe"), {}, folder_))
      throw DbError(DbError::Category::Data, "the module did not start");
  }

 private:
  std::vector<QSqlRecord> selectHandover() {
    QSqlQuery q(db_);
    q.prepare(QString::fromLatin1(central::kParamutilSelect));
    q.bindValue(":XCompStr", computer_);
    if (!q.exec()) fail("PARAMUTIL", q.lastError());
    std::vector<QSqlRecord> rows;
    while (q.next()) rows.push_back(q.record());
    return rows;
  }
  void transaction() {
    if (!db_.transaction()) fail("begin", db_.lastError());
  }
  void commit() {
    if (!db_.commit()) fail("commit", db_.lastError());
  }

  void writeAlias(const QString& name, const QString& database, const QString& server) {
    QByteArray stored;
    QFile file(aliasPath_);
    if (file.open(QIODevice::ReadOnly)) stored = file.readAll();
    file.close();
    QString text = QString::fromUtf8(stored);
    const QString section = "[" + name + "]\nDRIVER=MSSQL\nDATABASE NAME=" + database +
                            "\nTDS PACKET SIZE=8192\nSERVER NAME=" + server +
                            "\nUSER NAME=QVX_ADM\n";
    const QString header = "[" + name + "]\n";
    qsizetype at = text.startsWith(header) ? 0 : text.indexOf("\n\n" + header);
    if (at > 0) at += 2;
    if (at >= 0) {
      qsizetype end = text.indexOf("\n\n", at);
      end = end < 0 ? text.size() : end + 1;
      text.replace(at, end - at, section);
    } else {
      text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + section;
    }
    // A file that already says so is left alone, as the program leaves it.
    const QByteArray bytes = text.toUtf8();
    if (file.exists() && bytes == stored) return;
    QLockFile lock(aliasPath_ + ".lock");
    if (!lock.tryLock(10000)) throw DbError(DbError::Category::Data, "alias lock");
    QSaveFile save(aliasPath_);
    if (!save.open(QIODevice::WriteOnly) || save.write(bytes) != bytes.size() || !save.commit())
      throw DbError(DbError::Category::Data, "alias file: " + save.errorString());
  }

  QSqlDatabase db_;
  QString computer_;
  QString aliasPath_;
  QString folder_;
  std::vector<QSqlRecord> companies_;
};

QByteArray bytesOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool bench(const QString& engine) {
  TestDatabase db(engine);
  CentralSchema::create(db.connection(), 9, true);
  SampleRows::insertAll(db.connection());
  // The programs folder is up to date: the module is a program that ends at once.
  const QString programs = QDir(db.root()).filePath("Programas");
  QDir().mkpath(programs);
  const QString module = QDir(programs).filePath("Ledger.exe");
  if (!QFile::copy(QStandardPaths::findExecutable("true"), module)) return false;
  QFile::setPermissions(module, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  ProcessStarter processes;
  RecordingPrompter starterPrompter;
  ReportingProgramStarter starter(processes, starterPrompter);
  LaunchBenchStation layer(db.connection(), db.root(), "PC-LAYER", starter);
  layer.choose(1);

  auto plainConnection = db.openAnother();
  QTemporaryDir plainRoot;
  const QString plainAliases = QDir(plainRoot.path()).filePath("Aliases.cfg");
  // The first click fills EMPRESAS's database names from the alias names; the
  // plain click reads the row afterwards and never has to.
  if (!layer.click("BotContab")) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(engine),
                 qPrintable(layer.prompter.events.join("; ")));
    return false;
  }
  PlainClick plain(plainConnection->database(), "PC-PLAIN", plainAliases, programs);

  std::vector<double> layerMs, plainMs;
  QElapsedTimer timer;
  auto timeLayer = [&] {
    timer.start();
    const bool ok = layer.click("BotContab");
    layerMs.push_back(timer.nsecsElapsed() / 1e6);
    return ok;
  };
  auto timePlain = [&] {
    timer.start();
    plain.run();
    plainMs.push_back(timer.nsecsElapsed() / 1e6);
    return true;
  };
  for (int i = 0; i < 5; ++i) {  // warm caches and the server
    timeLayer();
    timePlain();
  }
  layerMs.clear();
  plainMs.clear();
  for (int i = 0; i < kClicks; ++i) {
    // Alternate which goes first so neither always finds the warmer cache.
    const bool ok = i % 2 ? (timePlain() && timeLayer()) : (timeLayer() && timePlain());
    if (!ok) {
      std::fprintf(stderr, "%s: %s\n", qPrintable(engine),
                   qPrintable(layer.prompter.events.join("; ")));
      return false;
    }
  }

  // Both did the same work: one handover row each, the same alias file.
  Query rows(db.connection(), "SELECT * FROM PARAMUTIL");
  rows.open();
  const QByteArray layerFile = bytesOf(layer.root.aliasFile());
  if (rows.rowCount() != 2 || layerFile != bytesOf(plainAliases) ||
      !layer.prompter.events.isEmpty() || !starterPrompter.events.isEmpty()) {
    std::fprintf(stderr, "%s: the two clicks did not do the same work\n", qPrintable(engine));
    return false;
  }

  const double l = median(layerMs);
  const double p = median(plainMs);
  std::printf(
      "%s: click to process started %.2f ms, plain Qt %.2f ms, ratio %.2f (target <= %.2f)\n",
      qPrintable(engine), l, p, l / p, kTarget);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  try {
    bool ok = bench("sqlite");
    QString reason;
    if (TestDatabase::postgresAvailable(&reason))
      ok = bench("postgresql") && ok;
    else
      std::printf("postgresql: not measured (%s)\n", qPrintable(reason));
    return ok ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_launch: %s\n", e.what());
    return 1;
  }
}
