// From a click on a module button of the real main window, logged in on a
// station with its central database on SQLite and (when configured) on
// PostgreSQL, to the module's process
// started: the button's handler, the update step that reads the published and
// the installed versions again (both the same: no copy), the handover row,
// the alias file and the start of the module, a tiny program, for real. The
// click ends when the module's process exists. Against the same work done by
// hand with plain Qt calls in the same run: the same reads of VERSAO and
// VERSAOLOCAL, the same handover statements through QSqlQuery in the same
// transactions, the same alias file writes through QLockFile and QSaveFile
// (and none where the file already holds the alias), one
// QProcess::startDetached with the station root in the module's environment. Median over 200 clicks
// each, taking turns; then both sides are checked to have done the work: one handover row each, the
// same alias file, every module started.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchSummary.h"
#include "ClickStation.h"
#include "LoginRows.h"
#include "SampleRows.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "modules/ModuleCatalogue.h"
#include "schema/CentralQueries.h"
#include "schema/CentralTables.h"

using namespace qs;

namespace {

constexpr int kClicks = 200;
constexpr double kTarget = 1.1;
const QString kButton = QStringLiteral("BotContab");
const QString kUser = QStringLiteral("TESTE");
const QString kPassword = QStringLiteral("ABC");  // as the form writes what was typed

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

[[noreturn]] void fail(const QString& what, const QSqlError& error) {
  throw DbError(DbError::Kind::Statement, what + ": " + error.text());
}

// The click by hand: what the click does for the accounting module of
// company 1, written out with Qt's own classes.
class PlainClick {
 public:
  PlainClick(QSqlDatabase db, QString computer, QString aliasPath, QString folder,
             const Module& module)
      : db_(std::move(db)),
        computer_(std::move(computer)),
        aliasPath_(std::move(aliasPath)),
        folder_(std::move(folder)),
        module_(module) {
    // Start-up reads EMPRESAS once; the click finds the company among its rows.
    QSqlQuery q(db_);
    if (!q.exec(QStringLiteral("SELECT * FROM EMPRESAS"))) fail("EMPRESAS", q.lastError());
    while (q.next()) companies_.push_back(q.record());
  }

  void run() {
    // The update step: both tables read again, the versions compared.
    QString published, installed;
    for (const QSqlRecord& row : select(QString::fromLatin1(central::kVersaoGeralSelect)))
      if (row.value("DESC_PROG").toString() == module_.updateCode)
        published = row.value("VERSAO").toString().left(6);
    for (const QSqlRecord& row :
         select(QString::fromLatin1(central::kVersaoLocalSelect), computer_))
      if (row.value("DESC_PROG").toString() == module_.updateCode)
        installed = row.value("VERSAO").toString();
    if (published.isEmpty() || published != installed)
      throw DbError(DbError::Kind::Data, "the plain click would have to copy the module");

    // The old rows of this computer and key, each deleted in its own transaction.
    for (const QSqlRecord& row : selectHandover())
      if (row.value("APLICACAO").toString() == module_.applicationKey &&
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

    // The company's row as the database holds it at the click.
    const QSqlRecord* company = nullptr;
    for (const QSqlRecord& r : companies_)
      if (r.value("EMPNRO").toInt() == 1) company = &r;
    if (!company) throw DbError(DbError::Kind::Data, "no company 1");
    QSqlQuery again(db_);
    again.prepare(QStringLiteral("SELECT * FROM EMPRESAS WHERE EMPNRO = :N"));
    again.bindValue(":N", 1);
    if (!again.exec()) fail("EMPRESAS again", again.lastError());
    if (!again.next()) throw DbError(DbError::Kind::Data, "company 1 is gone");
    const QSqlRecord stored = again.record();
    company = &stored;

    transaction();
    QSqlQuery insert(db_);
    insert.prepare(central::paramutilUpdates().insertSql);
    insert.bindValue(":COMP_NAME", computer_);
    insert.bindValue(":UTIL", kUser);
    insert.bindValue(":EMPNRO", 1);
    insert.bindValue(":APLICACAO", module_.applicationKey);
    insert.bindValue(":ANO", QStringLiteral("2026"));
    insert.bindValue(":DATA", QDateTime(QDate(2026, 12, 18), QTime(0, 0)));
    insert.bindValue(":PASSWOR", kPassword);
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

    // The module is told its station root, as the menu tells it.
    QProcess module;
    module.setProgram(QDir(folder_).filePath(module_.startedFile));
    module.setWorkingDirectory(folder_);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUILLETSOFT_ROOT"), QDir(folder_).absolutePath());
    module.setProcessEnvironment(environment);
    if (!module.startDetached()) throw DbError(DbError::Kind::Data, "the module did not start");
  }

 private:
  std::vector<QSqlRecord> select(const QString& sql, const QString& computer = {}) {
    QSqlQuery q(db_);
    q.prepare(sql);
    if (!computer.isNull()) q.bindValue(":XCompStr", computer);
    if (!q.exec()) fail(sql, q.lastError());
    std::vector<QSqlRecord> rows;
    while (q.next()) rows.push_back(q.record());
    return rows;
  }
  std::vector<QSqlRecord> selectHandover() {
    return select(QString::fromLatin1(central::kParamutilSelect), computer_);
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
    if (!lock.tryLock(10000)) throw DbError(DbError::Kind::Data, "alias lock");
    QSaveFile save(aliasPath_);
    if (!save.open(QIODevice::WriteOnly) || save.write(bytes) != bytes.size() || !save.commit())
      throw DbError(DbError::Kind::Data, "alias file: " + save.errorString());
  }

  QSqlDatabase db_;
  QString computer_;
  QString aliasPath_;
  QString folder_;
  const Module& module_;
  std::vector<QSqlRecord> companies_;
};

QByteArray bytesOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
    throw DbError(DbError::Kind::Data, "cannot write " + path);
}

bool bench(const QString& engine) {
  const Module& module = *ModuleCatalogue::byButton(kButton);
  ClickStation s(engine);
  Connection& c = s.db.connection();
  SampleRows::insert(c, central::empresas(), SampleRows::empresas());
  LoginRows::addCompany(c, LoginRows::company(kUser, 1, "Alfa", LoginRows::allModules("M")));
  LoginRows::addCredentials(c, kUser, 1, "teste");
  if (!s.installModule(module, {"PC-TESTE", "PC-PLAIN"})) return false;
  const QString folder = s.root.moduleFolder(module.folder);

  // The real main window, starting its modules for real, logged in.
  CountingStarter starter;
  QToolButton* button = s.logIn(starter, "teste", "abc", module);
  if (!button) return false;
  auto click = [&] {
    QTest::mouseClick(button, Qt::LeftButton);
    return s.prompter.events.isEmpty();
  };

  // The first click fills EMPRESAS's database names from the alias names; the
  // plain click reads the row afterwards and never has to. It starts from the
  // alias file the window has then, which holds the central alias too.
  if (!click()) {
    std::fprintf(stderr, "%s\n", qPrintable(s.prompter.events.join("; ")));
    return false;
  }
  auto plainConnection = s.db.openAnother();
  QTemporaryDir plainRoot;
  const QString plainAliases = QDir(plainRoot.path()).filePath("Aliases.cfg");
  write(plainAliases, bytesOf(s.root.aliasFile()));
  PlainClick plain(plainConnection->database(), "PC-PLAIN", plainAliases, folder, module);

  std::vector<double> layerMs, plainMs;
  QElapsedTimer timer;
  auto timeLayer = [&] {
    timer.start();
    const bool ok = click();
    layerMs.push_back(timer.nsecsElapsed() / 1e6);
    return ok;
  };
  auto timePlain = [&] {
    timer.start();
    plain.run();
    plainMs.push_back(timer.nsecsElapsed() / 1e6);
    return true;
  };
  for (int i = 0; i < 5; ++i) {  // warm caches
    timeLayer();
    timePlain();
  }
  layerMs.clear();
  plainMs.clear();
  for (int i = 0; i < kClicks; ++i) {
    // Alternate which goes first so neither always finds the warmer cache.
    const bool ok = i % 2 ? (timePlain() && timeLayer()) : (timeLayer() && timePlain());
    if (!ok) {
      std::fprintf(stderr, "%s\n", qPrintable(s.prompter.events.join("; ")));
      return false;
    }
  }

  // Both did the same work: one handover row each, the same alias file, the
  // module started at every click, no copy.
  Query rows(c, "SELECT * FROM PARAMUTIL", &central::paramutil());
  rows.open();
  QStringList handover;
  for (int r = 0; r < rows.rowCount(); ++r)
    handover << rows.value(r, "COMP_NAME").toString() + '|' + rows.value(r, "UTIL").toString() +
                    '|' + rows.value(r, "APLICACAO").toString() + '|' +
                    rows.value(r, "PASSWOR").toString();
  handover.sort();
  const QStringList wanted{"PC-PLAIN|TESTE|" + module.applicationKey + "|ABC",
                           "PC-TESTE|TESTE|" + module.applicationKey + "|ABC"};
  const int clicks = 1 + 5 + kClicks;
  if (handover != wanted || bytesOf(s.root.aliasFile()) != bytesOf(plainAliases) ||
      starter.started != clicks || starter.failed != 0 || !s.prompter.events.isEmpty() ||
      QDir(s.root.programsFolder()).entryList(QDir::Files) != QStringList{module.startedFile}) {
    std::fprintf(stderr, "the two clicks did not do the same work: handover %s, %d of %d started\n",
                 qPrintable(handover.join(", ")), starter.started, clicks);
    return false;
  }

  const double l = median(layerMs);
  const double p = median(plainMs);
  std::printf("%s: click on %s to its process started %.3f ms, plain Qt %.3f ms, ratio %.3f\n",
              qPrintable(engine), qPrintable(kButton), l, p, l / p);
  printSummary("bench_launch", engine + QStringLiteral(" click to process started"), kTarget,
               l / p);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  if (TestDatabase::postgresConfigured()) {
    qputenv("QUILLETSOFT_DB_USER", qgetenv("QS_TEST_PG_USER"));
    qputenv("QUILLETSOFT_DB_PASSWORD", qgetenv("QS_TEST_PG_PASSWORD"));
  }
  QApplication app(argc, argv);
  try {
    bool ok = bench(QStringLiteral("sqlite"));
    QString reason;
    if (TestDatabase::postgresAvailable(&reason))
      ok = bench(QStringLiteral("postgresql")) && ok;
    else
      std::printf("postgresql: not measured (%s)\n", qPrintable(reason));
    return ok ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_launch: %s\n", e.what());
    return 1;
  }
}
