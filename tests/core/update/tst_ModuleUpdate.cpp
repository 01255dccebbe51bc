// The update step on a real station: the published and installed versions in
// a central database on each engine, the module files in a programs folder
// and on a share, and the messages in the order the user sees them.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <functional>
#include <optional>

#include "FileFaults.h"
#include "OnWindows.h"
#include "PgSkip.h"
#include "TestMain.h"
#include "UpdateStation.h"
#include "db/CachedQuery.h"
#include "modules/ModuleCatalogue.h"
#include "platform/ErrorGuard.h"
#include "update/CopyProgress.h"

using namespace qs;

namespace {

const QString kPublished = UpdateStation::kPublishedAt.toString(Qt::ISODate);
const QString kInstalled = UpdateStation::kInstalledAt.toString(Qt::ISODate);
const QStringList kMissingMessages{
    "beep", "message: Programa a Actualizar não existe nesta localização", "beep",
    "message: A sua Actualização de Versão falhou, Contacte um Técnico"};

// One click's station and what it must leave.
struct UpdateCase {
  QString stationType = QStringLiteral("P");
  QString code = QStringLiteral("MBASE");
  bool published = true;
  QString publishedCode;  // empty: `code`
  QString publishedVersion = QStringLiteral("2.1.0");
  QString servidor = QStringLiteral("Partilha/");
  bool publishedAt = true;
  std::optional<QString> installedVersion;  // a row of this computer before the click
  bool onShare = true;
  // Clicked once more, with another build on the share, which must stay there.
  bool clickAgain = false;

  QStringList programsAfter;  // every file below Programas/
  QStringList newFiles;       // those that hold the published build
  QStringList rows;           // this computer's installed rows
  QStringList events;
  int flag = -1;  // the copy step's result as a flag (flagOf); -1: it did not run
};

// One publication of a sequence: the version, when (minutes after the
// first), and whether the next click copies it where VERSAOLOCAL keeps the
// whole text and where it keeps 5 characters.
struct Publication {
  QString version;
  int minutes = 0;
  bool copiedWhole = false;
  bool copiedWhereCut = false;
  bool dated = true;  // false: DATAHORA left empty
};

QByteArray publishedBytes(const QString& code) { return "new build of " + code.toLatin1(); }

// Sees a copy and does to it, at its first piece, what the test asks.
class FaultyProgress : public CopyProgress {
 public:
  std::function<bool()> atFirstPiece = [] { return true; };
  void begin(const QString&, qint64) override {}
  bool advance(qint64, qint64) override { return ++pieces > 1 || atFirstPiece(); }
  void end() override {}
  int pieces = 0;
};

// The update step of one click for the module of `code`, through the error
// guard: what it answered; nothing when it ended with an error (shown).
// `copy` takes what the copy step came to when it ran, and is left alone
// when it did not.
std::optional<StepResult> click(UpdateStation& station, const QString& code,
                                std::optional<StepResult>& copy) {
  std::optional<UpdateResult> result;
  runGuarded(station.prompter, [&] {
    result = station.update().FindVersaoServidor(*ModuleCatalogue::byUpdateCode(code));
  });
  if (!result) return std::nullopt;
  if (result->copy) copy = result->copy;
  return result->step;
}

std::optional<StepResult> click(UpdateStation& station, const QString& code) {
  std::optional<StepResult> copy;
  return click(station, code, copy);
}

// The copy step's result as the launch failure flag once told it: -1 when
// no copy step ran, 0 once it copied, 1 when the program was missing.
int flagOf(const std::optional<StepResult>& copy) {
  if (!copy) return -1;
  return *copy == StepResult::Stopped ? 1 : 0;
}

}  // namespace

Q_DECLARE_METATYPE(UpdateCase)
Q_DECLARE_METATYPE(Publication)

class TestModuleUpdate : public QObject {
  Q_OBJECT

 private slots:
  // VERSAO.SERVIDOR with the system's own separator, as an administrator
  // writes it (on Windows a backslash, as in a share's server and folder),
  // ending in one; relative, as the demo and test stations have it within
  // the column's 40 characters.
  void shareNamedAsTheSystemWritesIt() {
    UpdateStation station;
    station.publish("MBASE", "2.1.0", QStringLiteral("Partilha") + QDir::separator());
    station.installOldProgram("MBASE");
    station.putOnShare("MBASE", publishedBytes("MBASE"));
    QCOMPARE(click(station, "MBASE"), std::optional(StepResult::Done));
    QCOMPARE(station.prompter.messages, QStringList());
    QCOMPARE(station.programBytes("Nucleus.exe"), publishedBytes("MBASE"));
    QCOMPARE(station.installedRows(), QStringList{"MBASE|2.1.0|" + kPublished});
  }

  // The started name and the share's that differ in letter case only
  // (Nucleus.exe, Nucleus.Exe) are one file on Windows, which the copy
  // replaces, never leaving two; on Linux they are two, and the copy takes
  // the started name.
  void namesThatDifferInCaseOnly() {
    UpdateStation station;
    station.publish("MBASE", "2.1.0");
    station.installOldProgram("MBASE");
    QDir programs(station.programs());
    QVERIFY(programs.rename("Nucleus.exe", "Nucleus.Exe"));
    station.putOnShare("MBASE", publishedBytes("MBASE"));

    QCOMPARE(click(station, "MBASE"), std::optional(StepResult::Done));
    QCOMPARE(station.prompter.messages, QStringList());
    QCOMPARE(station.installedRows(), QStringList{"MBASE|2.1.0|" + kPublished});
    if (kOnWindows) {
      const QStringList files = station.programFiles();
      QCOMPARE(files.size(), 1);
      QCOMPARE(files[0].toLower(), QStringLiteral("nucleus.exe"));
      QCOMPARE(station.programBytes(files[0]), publishedBytes("MBASE"));
    } else {
      QCOMPARE(station.programFiles(), (QStringList{"Nucleus.Exe", "Nucleus.exe"}));
      QCOMPARE(station.programBytes("Nucleus.exe"), publishedBytes("MBASE"));
      QCOMPARE(station.programBytes("Nucleus.Exe"), QByteArray("old Nucleus.exe"));
    }
  }

  // A module left running (by this user or another of a terminal server):
  // Linux replaces its file all the same, the running one keeping the old;
  // Windows replaces no running program, so the click says that it is in
  // use and leaves everything as it was, and the first click after it ended
  // updates it.
  void aRunningProgram() {
    UpdateStation station;
    station.publish("MBASE", "2.1.0");
    station.installOldProgram("MBASE");
    const QString program = QDir(station.programs()).filePath("Nucleus.exe");
    QVERIFY(QFile::remove(program));
    QVERIFY(QFile::copy(QStringLiteral(QS_DEMO_MODULE), program));
    const QByteArray running = station.programBytes("Nucleus.exe");
    station.putOnShare("MBASE", publishedBytes("MBASE"));
    const QString copied = "MBASE|2.1.0|" + kPublished;

    QProcess module;
    module.start(program, {});
    QVERIFY2(module.waitForStarted(), qPrintable(module.errorString()));
    const std::optional<StepResult> whileRunning = click(station, "MBASE");
    if (kOnWindows) {
      QCOMPARE(whileRunning, std::nullopt);
      QCOMPARE(station.prompter.messages,
               QStringList{"O programa \"" + QDir::toNativeSeparators(program) +
                           "\" está a ser usado (aberto neste computador, talvez por outro "
                           "utilizador) e não pode ser actualizado agora. Feche-o e carregue de "
                           "novo no botão."});
      QCOMPARE(station.programFiles(), QStringList{"Nucleus.exe"});
      QCOMPARE(station.programBytes("Nucleus.exe"), running);
      QCOMPARE(station.installedRows(), QStringList{"MBASE||"});
    } else {
      QCOMPARE(whileRunning, std::optional(StepResult::Done));
      QCOMPARE(station.programBytes("Nucleus.exe"), publishedBytes("MBASE"));
      QCOMPARE(station.installedRows(), QStringList{copied});
    }
    module.kill();
    QVERIFY(module.waitForFinished());

    station.prompter.messages.clear();
    QCOMPARE(click(station, "MBASE"), std::optional(StepResult::Done));
    QCOMPARE(station.prompter.messages, QStringList());
    QCOMPARE(station.programFiles(), QStringList{"Nucleus.exe"});
    QCOMPARE(station.programBytes("Nucleus.exe"), publishedBytes("MBASE"));
    QCOMPARE(station.installedRows(), QStringList{copied});
  }

  void oneClick_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<UpdateCase>("c");
    const QStringList nucleus{"Nucleus.exe"};
    const QString copied = "MBASE|2.1.0|" + kPublished;
    const std::pair<const char*, UpdateCase> cases[] = {
        {"first click: row created, copied, recorded",
         {.programsAfter = nucleus, .newFiles = nucleus, .rows = {copied}, .flag = 0}},
        {"older version published: copied and recorded",
         {.installedVersion = "2.2.0",
          .programsAfter = nucleus,
          .newFiles = nucleus,
          .rows = {copied},
          .flag = 0}},
        {"versions differing in letter case only",
         {.publishedVersion = "2.1A",
          .installedVersion = "2.1a",
          .programsAfter = nucleus,
          .newFiles = nucleus,
          .rows = {"MBASE|2.1A|" + kPublished},
          .flag = 0}},
        {"empty published and new installed versions: nothing",
         {.publishedVersion = "", .programsAfter = nucleus, .rows = {"MBASE||"}}},
        // Shorter than the installed column, so that the text tells on every
        // engine (publishedInTurn has one that fills the column).
        {"DATAHORA changed alone: nothing",
         {.publishedVersion = "2.1",
          .installedVersion = "2.1",
          .programsAfter = nucleus,
          .rows = {"MBASE|2.1|" + kInstalled}}},
        {"published row without DATAHORA records none",
         {.publishedAt = false,
          .installedVersion = "2.0.0",
          .programsAfter = nucleus,
          .newFiles = nucleus,
          .rows = {"MBASE|2.1.0|"},
          .flag = 0}},
        {"missing on the share: two messages, nothing recorded",
         {.onShare = false,
          .programsAfter = nucleus,
          .rows = {"MBASE||"},
          .events = kMissingMessages,
          .flag = 1}},
        {"SERVIDOR without its separator",
         {.servidor = "Partilha",
          .programsAfter = nucleus,
          .rows = {"MBASE||"},
          .events = kMissingMessages,
          .flag = 1}},
        {"AGEND lands beside the started file",
         {.code = "AGEND",
          .programsAfter = {"SalesDesk.Exe", "SalesDiary.exe"},
          .newFiles = {"SalesDesk.Exe"},
          .rows = {"AGEND|2.1.0|" + kPublished},
          .flag = 0}},
        {"the started file's letter case",
         {.code = "ETIQU",
          .programsAfter = {"TAGS.exe"},
          .newFiles = {"TAGS.exe"},
          .rows = {"ETIQU|2.1.0|" + kPublished},
          .flag = 0}},
        {"report designer lands in the programs folder",
         {.code = "REPOR",
          .programsAfter = {"Layouts.exe", "Layouts/Layouts.exe"},
          .newFiles = {"Layouts.exe"},
          .rows = {"REPOR|2.1.0|" + kPublished},
          .flag = 0}},
        {"no published row: no installed row", {.published = false, .programsAfter = nucleus}},
        {"published code in another letter case: as none",
         {.publishedCode = "Mbase", .programsAfter = nucleus}},
        // The version tables are dropped first: reading either would fail.
        {"server station: nothing read or written", {.stationType = "S", .programsAfter = nucleus}},
    };
    for (const char* engine : {"sqlite", "postgresql"})
      for (const auto& [name, c] : cases)
        QTest::addRow("%s/%s", engine, name) << QString(engine) << c;
  }
  void oneClick() {
    QFETCH(QString, engine);
    QFETCH(UpdateCase, c);
    QS_REQUIRE_ENGINE(engine);
    UpdateStation station(engine);
    station.identity.stationType = c.stationType;
    if (c.published)
      station.publish(c.publishedCode.isEmpty() ? c.code : c.publishedCode, c.publishedVersion,
                      c.servidor,
                      c.publishedAt ? QVariant(UpdateStation::kPublishedAt) : QVariant());
    if (c.installedVersion) station.install(c.code, *c.installedVersion);
    station.installOldProgram(c.code);
    if (c.onShare) station.putOnShare(c.code, publishedBytes(c.code));
    if (c.stationType != QLatin1String("P")) {
      station.db.connection().execute("DROP TABLE VERSAO");
      station.db.connection().execute("DROP TABLE VERSAOLOCAL");
    }
    std::optional<StepResult> copy;

    // A program missing on the share does not end the launch.
    QCOMPARE(click(station, c.code, copy), std::optional(StepResult::Done));
    if (c.clickAgain) {
      station.putOnShare(c.code, "another build");
      QCOMPARE(click(station, c.code, copy), std::optional(StepResult::Done));
    }

    QCOMPARE(station.prompter.events, c.events);
    QCOMPARE(flagOf(copy), c.flag);
    QCOMPARE(station.programFiles(), c.programsAfter);
    for (const QString& file : c.programsAfter) {
      const QByteArray expected = c.newFiles.contains(file)
                                      ? publishedBytes(c.code)
                                      : "old " + QFileInfo(file).fileName().toLatin1();
      QCOMPARE(station.programBytes(file), expected);
    }
    if (c.stationType == QLatin1String("P")) QCOMPARE(station.installedRows(), c.rows);
  }

  // A second click copies nothing, even when the share holds another build;
  // a version published meanwhile arrives at the next click.
  void laterClicks_data() { addEngines(); }
  void laterClicks() {
    QFETCH(QString, engine);
    QS_REQUIRE_ENGINE(engine);
    UpdateStation station(engine);
    station.publish("MBASE", "2.1.0");
    station.installOldProgram("MBASE");
    station.putOnShare("MBASE", "build 1");
    click(station, "MBASE");
    QCOMPARE(station.programBytes("Nucleus.exe"), QByteArray("build 1"));

    station.putOnShare("MBASE", "build 2");
    click(station, "MBASE");
    QCOMPARE(station.programBytes("Nucleus.exe"), QByteArray("build 1"));
    QCOMPARE(station.installedRows(), QStringList{"MBASE|2.1.0|" + kPublished});

    // Published by another program on the server while the menu runs.
    auto server = station.db.openAnother();
    server->execute("UPDATE VERSAO SET VERSAO = '2.2.0' WHERE DESC_PROG = 'MBASE'");
    click(station, "MBASE");
    QCOMPARE(station.programBytes("Nucleus.exe"), QByteArray("build 2"));
    QCOMPARE(station.installedRows(), QStringList{"MBASE|2.2.0|" + kPublished});
    QCOMPARE(station.prompter.events, QStringList());
    QCOMPARE(station.programFiles(), QStringList{"Nucleus.exe"});
  }

  // Versions published one after the other, each clicked: a new or
  // republished version is copied once, by the next click, and never again
  // while it stays published. VERSAOLOCAL.VERSAO holds 5 characters as
  // created, SQLite keeps any length in it, and a server's column may be
  // wider: where the column keeps the whole text the texts decide, where it
  // cuts them DATAHORA tells the versions apart.
  void publishedInTurn_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("installedWidth");  // VERSAOLOCAL.VERSAO's; 0: as created
    QTest::addColumn<QVector<Publication>>("publications");
    QTest::addColumn<QString>("recorded");  // VERSAOLOCAL.VERSAO at the end

    // Each: the version published, minutes after the first publication, and
    // whether the click after it copies, where the column keeps the text
    // whole and where it keeps 5 characters.
    const QVector<Publication> newerAfterLong{{"1.4.10", 0, true, true},
                                              {"1.4.10", 0, false, false},
                                              {"1.4.11", 60, true, true},
                                              {"1.4.11", 60, false, false}};
    const QVector<Publication> republishedShort{
        {"1.4.10", 0, true, true}, {"1.4.1", 60, true, true}, {"1.4.1", 60, false, false}};
    const QVector<Publication> longAfterShort{
        {"1.4.1", 0, true, true}, {"1.4.10", 60, true, true}, {"1.4.10", 60, false, false}};
    const QVector<Publication> sevenCharacters{
        {"1.4.100", 0, true, true}, {"1.4.101", 60, true, true}, {"1.4.101", 60, false, false}};
    // A text shorter than the column: DATAHORA alone is no new version.
    const QVector<Publication> shortRedated{{"1.4", 0, true, true}, {"1.4", 60, false, false}};
    // A text that fills the column may be what it kept of a longer one, so
    // there a later DATAHORA is a new version; where the text is kept whole
    // it is none.
    const QVector<Publication> fullRedated{
        {"1.4.2", 0, true, true}, {"1.4.2", 60, false, true}, {"1.4.2", 60, false, false}};
    // The same long text published again: only DATAHORA can say so where
    // the column cut it.
    const QVector<Publication> longRedated{
        {"1.4.10", 0, true, true}, {"1.4.10", 60, false, true}, {"1.4.10", 60, false, false}};
    // Without a DATAHORA to tell, a cut text is taken as installed: copied
    // once, not at every click.
    const QVector<Publication> longUndated{{"1.4.10", 0, true, true, false},
                                           {"1.4.10", 0, false, false, false}};

    const struct {
      const char* name;
      const char* engine;
      int width;
      int keeps;  // characters kept: 0 any
    } columns[] = {{"sqlite", "sqlite", 0, 0},
                   {"postgresql, VERSAO of 5", "postgresql", 0, 5},
                   {"postgresql, VERSAO of 10", "postgresql", 10, 0}};
    const struct {
      const char* name;
      QVector<Publication> publications;
    } sequences[] = {
        {"1.4.10 then 1.4.11", newerAfterLong},    {"1.4.10 then 1.4.1 again", republishedShort},
        {"1.4.1 then 1.4.10", longAfterShort},     {"1.4.100 then 1.4.101", sevenCharacters},
        {"1.4 republished later", shortRedated},   {"1.4.2 republished later", fullRedated},
        {"1.4.10 republished later", longRedated}, {"1.4.10 without DATAHORA", longUndated}};
    for (const auto& column : columns)
      for (const auto& sequence : sequences) {
        const QString last = sequence.publications.last().version;
        QTest::addRow("%s/%s", column.name, sequence.name)
            << QString(column.engine) << column.width << sequence.publications
            << (column.keeps ? last.left(column.keeps) : last);
      }
  }
  void publishedInTurn() {
    QFETCH(QString, engine);
    QFETCH(int, installedWidth);
    QFETCH(QVector<Publication>, publications);
    QFETCH(QString, recorded);
    QS_REQUIRE_ENGINE(engine);
    UpdateStation station(engine);
    Connection& db = station.db.connection();
    // The published column must hold what is published (SQLite's holds any).
    db.execute(db.dialect().alterColumnType("VERSAO", "VERSAO", "VARCHAR(10)"));
    if (installedWidth)
      db.execute(db.dialect().alterColumnType("VERSAOLOCAL", "VERSAO",
                                              QStringLiteral("VARCHAR(%1)").arg(installedWidth)));
    const bool whole = engine == "sqlite" || installedWidth >= 10;
    station.installOldProgram("MBASE");
    station.publish("MBASE", publications.first().version);

    QByteArray inPrograms = "old Nucleus.exe";
    QDateTime lastCopiedAt;
    for (int i = 0; i < publications.size(); ++i) {
      const Publication& p = publications[i];
      const QDateTime at =
          p.dated ? UpdateStation::kPublishedAt.addSecs(60 * p.minutes) : QDateTime();
      db.execute("UPDATE VERSAO SET VERSAO = :V, DATAHORA = :At WHERE DESC_PROG = 'MBASE'",
                 {{"V", p.version}, {"At", p.dated ? QVariant(at) : QVariant()}});
      const QByteArray build = "build " + QByteArray::number(i + 1);
      station.putOnShare("MBASE", build);
      QCOMPARE(click(station, "MBASE"), std::optional(StepResult::Done));
      const bool copied = whole ? p.copiedWhole : p.copiedWhereCut;
      if (copied) {
        inPrograms = build;
        lastCopiedAt = at;
      }
      QVERIFY2(station.programBytes("Nucleus.exe") == inPrograms,
               qPrintable(QStringLiteral("click %1 (%2): %3")
                              .arg(i + 1)
                              .arg(p.version)
                              .arg(copied ? "not copied" : "copied")));
    }
    QCOMPARE(station.prompter.events, QStringList());
    QCOMPARE(station.installedRows(),
             QStringList{"MBASE|" + recorded + "|" + lastCopiedAt.toString(Qt::ISODate)});
  }

  // Every click tries again until the program is on the share; only the
  // copy that succeeds records the version.
  void missingProgramIsTriedAgain_data() { addEngines(); }
  void missingProgramIsTriedAgain() {
    QFETCH(QString, engine);
    QS_REQUIRE_ENGINE(engine);
    UpdateStation station(engine);
    station.publish("MBASE", "2.1.0");
    station.installOldProgram("MBASE");
    click(station, "MBASE");
    click(station, "MBASE");
    QCOMPARE(station.prompter.events, kMissingMessages + kMissingMessages);
    QCOMPARE(station.installedRows(), QStringList{"MBASE||"});

    station.putOnShare("MBASE", publishedBytes("MBASE"));
    std::optional<StepResult> copy;
    click(station, "MBASE", copy);
    QCOMPARE(station.prompter.events.size(), 2 * kMissingMessages.size());
    QCOMPARE(flagOf(copy), 0);
    QCOMPARE(station.programBytes("Nucleus.exe"), publishedBytes("MBASE"));
    QCOMPARE(station.installedRows(), QStringList{"MBASE|2.1.0|" + kPublished});
  }

  // Whatever breaks the copy off leaves the old program byte for byte, no
  // temporary file and the installed row as it was; the error names the
  // file, and a cancelled copy shows nothing.
  void brokenCopy_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("error");  // the message's start, then the file it names
    QTest::addColumn<QString>("names");  // "source", "destination" or "" (no message)
    const QString create = "Não foi possível criar o ficheiro";
    const QString open = "Não foi possível abrir o ficheiro";
    QTest::addRow("source cut short mid-copy") << "cut" << create << "destination";
    QTest::addRow("source unreadable mid-copy") << "unreadable" << create << "destination";
    QTest::addRow("file-size limit reached mid-copy") << "limit" << create << "destination";
    QTest::addRow("read-only programs folder") << "read-only" << create << "destination";
    // The program could be written in place; the copy must not.
    QTest::addRow("read-only programs folder, writable program")
        << "read-only, writable program" << create << "destination";
    QTest::addRow("source that cannot be opened") << "closed" << open << "source";
    QTest::addRow("cancelled") << "cancel" << QString() << QString();
  }
  void brokenCopy() {
    QFETCH(QString, fault);
    QFETCH(QString, error);
    QFETCH(QString, names);
    if (fault != "cut" && fault != "cancel")
      QS_SKIP_ON_WINDOWS("this fault cannot be made on Windows here");
    UpdateStation station;
    station.publish("MBASE", "2.1.0");
    station.installOldProgram("MBASE");
    QByteArray bytes(3 * 1024 * 1024 + 17, '\0');
    for (int i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7 + i / 4096);
    station.putOnShare("MBASE", bytes);
    const QString source = QDir(station.share()).filePath("Nucleus.Exe");
    const QString destination = QDir(station.programs()).filePath("Nucleus.exe");
    faults::openForOthers(station.root.path());

    FaultyProgress progress;
    std::optional<faults::FileSizeLimit> limit;
    if (fault == "cut")
      progress.atFirstPiece = [&] { return QFile::resize(source, 1000); };
    else if (fault == "unreadable")
      progress.atFirstPiece = [&] { return faults::breakReadsOf(source); };
    else if (fault == "limit")
      progress.atFirstPiece = [&] {
        limit.emplace(2 * 1024 * 1024);
        return true;
      };
    else if (fault == "cancel")
      progress.atFirstPiece = [] { return false; };
    // The ordinary user keeps root's group: the group's permissions are its.
    else if (fault.startsWith("read-only"))
      QVERIFY(QFile::setPermissions(station.programs(), QFile::ReadOwner | QFile::ExeOwner |
                                                            QFile::ReadGroup | QFile::ExeGroup |
                                                            QFile::ReadOther | QFile::ExeOther));
    else if (fault == "closed")
      QVERIFY(QFile::setPermissions(source, {}));
    if (fault == "read-only, writable program")
      QVERIFY(QFile::setPermissions(destination, QFile::ReadOwner | QFile::WriteOwner |
                                                     QFile::ReadGroup | QFile::WriteGroup |
                                                     QFile::ReadOther | QFile::WriteOther));
    station.update().setProgress(&progress);

    std::optional<StepResult> result;
    {
      const faults::OrdinaryFileAccess ordinary(fault.startsWith("read-only") || fault == "closed");
      result = click(station, "MBASE");
    }
    limit.reset();
    QFile::setPermissions(station.programs(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QCOMPARE(station.programFiles(), QStringList{"Nucleus.exe"});
    QCOMPARE(station.programBytes("Nucleus.exe"), QByteArray("old Nucleus.exe"));
    QCOMPARE(station.installedRows(), QStringList{"MBASE||"});
    if (names.isEmpty()) {
      // The launch ends there, quietly.
      QCOMPARE(result, std::optional(StepResult::Cancelled));
      QCOMPARE(station.prompter.events, QStringList());
      QCOMPARE(progress.pieces, 1);
      return;
    }
    QVERIFY(!result.has_value());
    QCOMPARE(station.prompter.messages.size(), 1);
    const QString message = station.prompter.messages.first();
    const QString named = QDir::toNativeSeparators(names == "source" ? source : destination);
    QVERIFY2(message.startsWith(error + " \"" + named + "\": "), qPrintable(message));
  }

  // Without the programs folder the copy is refused, naming the folder,
  // rather than written to a file of that name.
  void missingProgramsFolderIsNamed() {
    UpdateStation station;
    station.publish("MBASE", "2.1.0");
    station.putOnShare("MBASE", publishedBytes("MBASE"));
    QVERIFY(QDir(station.programs()).removeRecursively());
    click(station, "MBASE");
    QCOMPARE(station.prompter.messages, QStringList{"Não foi possível criar o ficheiro \"" +
                                                    QDir::toNativeSeparators(station.programs()) +
                                                    "\": a pasta dos programas não existe"});
    QVERIFY(!QFileInfo::exists(station.programs()));
    QCOMPARE(station.installedRows(), QStringList{"MBASE||"});
  }

 private:
  static void addEngines() {
    QTest::addColumn<QString>("engine");
    QTest::addRow("sqlite") << "sqlite";
    QTest::addRow("postgresql") << "postgresql";
  }
};

QS_TEST_GUILESS_MAIN(TestModuleUpdate)
#include "tst_ModuleUpdate.moc"
