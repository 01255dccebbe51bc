// The backup screen as a user meets it: opened from the main form's backup
// button, its layout in both builds, the commands list, and the backup script
// run from "Executar Cópia" on each engine.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <functional>

#ifdef Q_OS_LINUX
#include <sys/inotify.h>
#include <unistd.h>
#endif

#include "CentralSchema.h"
#include "EngineRows.h"
#include "LoginRows.h"
#include "MenuStation.h"
#include "OnWindows.h"
#include "PgSkip.h"
#include "TestMain.h"
#include "backup/BackupSession.h"
#include "backup/TFMENU_BACKUPPS.h"
#include "db/Query.h"
#include "schema/CentralQueries.h"
#include "schema/CentralTables.h"
#include "widgets/BevelPanel.h"

using namespace qs;

namespace {

// Drives the backup form in two ways and compares what it shows and does with fixed expectations.
// Tests that start at the main form build a LoggedIn and go through clickBackup, which inspects
// the modal screen from a timer and hands back a Seen. Tests of keys and of running a script build
// a ScreenStation, which shows the form without a modal loop so that they can click and look
// directly. Scripts leave their trace as rows of COPIA_FEITA, which numbers reads back. The script
// path is relative; each station's root resolves it, so the file written and the path in the
// user's row meet in one place.
const QString kScript = QStringLiteral("Copias/backup.sql");

// Opening with WriteOnly truncates, so a second call replaces the earlier content, which the tests
// that rewrite a file rely on. A failure ends the whole program through qFatal, because a missing
// fixture would make later checks fail for the wrong reason.
void write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
    qFatal("cannot write %s", qPrintable(path));
}

// TESTE works in company 10 with the backup right and `path` as PATHCOPIAS.
void addBackupUser(Connection& c, const QVariant& path) {
  // A null QVariant passes straight through as the column's value, which is how the "PATHCOPIAS
  // NULL" row differs from the empty string.
  LoginRows::addCompany(
      c, LoginRows::company("TESTE", 10, "Alfa", {{"COPIAS", "S"}, {"PATHCOPIAS", path}}));
  LoginRows::addCredentials(c, "TESTE", 10, "teste_alfa");
}

// The rows come back sorted by N, so a comparison with a literal list does not depend on the order
// of insertion.
QList<int> numbers(Connection& c) {
  Query q(c, QStringLiteral("SELECT N FROM COPIA_FEITA ORDER BY N"));
  q.open();
  QList<int> all;
  for (int row = 0; row < q.rowCount(); ++row) all << q.value(row, "N").toInt();
  return all;
}

// What the backup screen showed while it was open.
struct Seen {
  // The defaults are what a caller sees when no screen appeared, so check `opened` before reading
  // anything into the other fields.
  bool opened = false;
  QString objectName;
  bool modal = false;
  QWidget* owner = nullptr;
  bool commandsVisible = false;
  QString commands;
};

// Clicks the main form's backup button. A screen it opens is looked at once
// its activation has run, handed to `inside`, and closed with "Écran anterior".
Seen clickBackup(MenuStation& s, const std::function<void(QDialog&)>& inside = {}) {
  // The click blocks inside the modal screen until it is closed, so whatever looks at the screen
  // has to be scheduled beforehand. The timer fires in the screen's own event loop. When the click
  // opens nothing, either the timer never fires before it is destroyed on return or it finds no
  // modal dialog; both leave `seen` at its defaults.
  Seen seen;
  QTimer look;
  look.setSingleShot(true);
  QObject::connect(&look, &QTimer::timeout, [&] {
    auto* screen = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!screen) return;
    QCoreApplication::processEvents();  // the activation queued when it was shown
    seen.opened = true;
    seen.objectName = screen->objectName();
    seen.modal = screen->isModal();
    seen.owner = screen->parentWidget();
    auto* commands = screen->findChild<QPlainTextEdit*>("ComandosBackup");
    seen.commandsVisible = commands->isVisible();
    // The text is taken before `inside` runs, so Seen holds what the first activation showed even
    // when `inside` goes on to change the file or the list.
    seen.commands = commands->toPlainText();
    if (inside) inside(*screen);
    // This click is what lets the blocked click on BotBackup return. An `inside` that closed the
    // screen itself or threw would upset that order.
    screen->findChild<QToolButton*>("BotTerminar")->click();
  });
  look.start(0);
  s.find<QToolButton>("BotBackup")->click();
  return seen;
}

// A main form logged in as TESTE, whose row names `path` as the script.
struct LoggedIn {
  explicit LoggedIn(const QVariant& path, const Variant& variant = Variant::workstation())
      : s(variant) {
    // The user's row has to be in the database before the main form starts and the login reads it.
    // The script file itself may be written afterwards, as the tests do.
    addBackupUser(s.db.connection(), path);
    s.start();
    s.logIn(QStringLiteral("teste"));
  }
  MenuStation s;
};

// A backup screen of its own over the engine's central database, without
// the main form: TESTE's row names Copias/backup.sql.
struct ScreenStation {
  // Builds by hand what the form needs: the schema, the user's row, the table the scripts write
  // to, then the query opened for TESTE, the session over that query, and the form over the
  // session. The final processEvents lets work queued by show() run before a test touches the
  // form.
  explicit ScreenStation(const QString& engine) : db(engine), root(db.root()) {
    CentralSchema::create(db.connection(), 9, true);
    addBackupUser(db.connection(), kScript);
    db.connection().execute(QStringLiteral("CREATE TABLE COPIA_FEITA (N INTEGER)"));
    list = std::make_unique<Query>(db.connection(), QString::fromLatin1(central::kUtilemprSelect),
                                   &central::utilempr());
    list->setParam(QStringLiteral("WUtil"), QStringLiteral("TESTE"));
    list->open();
    session = std::make_unique<BackupSession>(*list, root, db.connection());
    form = std::make_unique<TFMENU_BACKUPPS>(*session, prompter);
    form->show();
    QCoreApplication::processEvents();
  }
  void writeScript(const QByteArray& sql) const { write(root.resolve(kScript), sql); }
  QToolButton* copiar() const { return form->findChild<QToolButton*>("BotCopiar"); }

  // The order of these members matters. `root` is initialised from `db`, and destruction runs
  // backwards, so the form goes before the session and prompter it was given, the session before
  // its query, and the query before the database connection.
  TestDatabase db;
  StationRoot root;
  std::unique_ptr<Query> list;
  RecordingPrompter prompter;
  std::unique_ptr<BackupSession> session;
  std::unique_ptr<BackupForm> form;
};

}  // namespace

// Checks made while a modal screen is open are collected in local variables and asserted after
// clickBackup returns, because a QVERIFY inside a lambda would leave only the lambda and not the
// test.
class tst_BackupScreen : public QObject {
  Q_OBJECT

 private slots:
  void openingTheScreen_data();
  void openingTheScreen();
  void layoutOfBothBuilds_data();
  void layoutOfBothBuilds();
  void commandsList_data();
  void commandsList();
  void unreadableCommandsFileSaysWhy();
  void commandsAreReplacedNeverDoubled();
  void commandsFileIsReadOncePerShowing();
  void keysLeaveTheScreenOpen();
  void runningTheScript_data() { addEngineRows(); }
  void runningTheScript();
  void busyWhileTheScriptRuns();
};

// Only the first row has a regular file at its path. The others cover a path that is empty, NULL,
// names nothing, or names a folder, which exists but must still be refused as a script.
void tst_BackupScreen::openingTheScreen_data() {
  QTest::addColumn<QVariant>("path");    // PATHCOPIAS
  QTest::addColumn<QString>("present");  // what is at the path: file, folder or nothing
  QTest::addColumn<bool>("opens");
  QTest::addRow("COPIAS S with a script") << QVariant(kScript) << "file" << true;
  QTest::addRow("PATHCOPIAS empty") << QVariant("") << "nothing" << false;
  QTest::addRow("PATHCOPIAS NULL") << QVariant() << "nothing" << false;
  QTest::addRow("no file at the path") << QVariant("Copias/outra.sql") << "nothing" << false;
  QTest::addRow("a folder at the path") << QVariant("Copias") << "folder" << false;
}

void tst_BackupScreen::openingTheScreen() {
  QFETCH(QVariant, path);
  QFETCH(QString, present);
  QFETCH(bool, opens);
  LoggedIn in(path);
  MenuStation& s = in.s;
  // Written after the login on purpose: the file's presence only has to be right by the time the
  // button is clicked.
  if (present == QLatin1String("file")) write(s.root.resolve(path.toString()), "SELECT 1;\n");
  if (present == QLatin1String("folder")) QVERIFY(QDir().mkpath(s.root.resolve(path.toString())));
  // The button shows in every row, including those with an empty or NULL path, so the path is
  // judged at the click and not by hiding the button.
  QVERIFY(s.find<QToolButton>("BotBackup")->isVisible());

  const Seen seen = clickBackup(s);
  QCOMPARE(seen.opened, opens);
  if (opens) {
    QCOMPARE(seen.objectName, QStringLiteral("FMENU_BACKUPPS"));
    QVERIFY(seen.modal);
    QCOMPARE(seen.owner, s.form.get());
    QCOMPARE(s.prompter.events, QStringList());
  } else {
    // A refused click gives exactly a beep and one message ending in the path as stored, not the
    // resolved one. For NULL, toString() is empty, so that message ends right after "Localiz : ",
    // as it does for the empty path.
    QCOMPARE(s.prompter.events,
             (QStringList{"beep",
                          "message: Ficheiro de Cópia de Segurança inexistente nesta "
                          "Localiz : " +
                              path.toString()}));
  }
  // Closed or never opened, no screen is left behind.
  QCOMPARE(s.form->findChildren<BackupForm*>().size(), 0);
  QVERIFY(s.form->isVisible());
}

// The builds differ by a few pixels, so each has its full set of rectangles. In both, the first
// button spans x 144 to 273 (144 + 130 = 274) and the second starts at 275, leaving a one-pixel
// gap.
void tst_BackupScreen::layoutOfBothBuilds_data() {
  QTest::addColumn<bool>("server");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QSize>("client");
  QTest::addColumn<QColor>("colour");
  QTest::addColumn<int>("bevel");
  QTest::addColumn<QRect>("commands");
  QTest::addColumn<QRect>("copiar");
  QTest::addColumn<QRect>("terminar");
  QTest::addRow("workstation") << false << "FMENU_BACKUPPS" << QSize(550, 499)
                               << QColor(175, 202, 228) << 0 << QRect(4, 3, 542, 382)
                               << QRect(144, 396, 130, 92) << QRect(275, 396, 130, 92);
  QTest::addRow("server") << true << "FMENU_BACKUP" << QSize(551, 499) << QColor(Qt::white) << 2
                          << QRect(4, 3, 542, 378) << QRect(144, 394, 130, 92)
                          << QRect(275, 394, 130, 92);
}

void tst_BackupScreen::layoutOfBothBuilds() {
  QFETCH(bool, server);
  QFETCH(QString, name);
  QFETCH(QSize, client);
  QFETCH(QColor, colour);
  QFETCH(int, bevel);
  QFETCH(QRect, commands);
  QFETCH(QRect, copiar);
  QFETCH(QRect, terminar);
  LoggedIn in(kScript, server ? Variant::server() : Variant::workstation());
  write(in.s.root.resolve(kScript), "SELECT 1;\n");

  // Gives for example "Arial 9px". The callers' endsWith includes the space before the number, so
  // " 9px" does not accept a 19-pixel font.
  const auto fontOf = [](QWidget* w) {
    return QStringLiteral("%1 %2px").arg(w->font().families().join('/')).arg(w->font().pixelSize());
  };
  QStringList problems;
  // Notes a mismatch and carries on, so one run reports all the differences of a build together
  // and the screen still gets closed.
  const auto check = [&](bool ok, const QString& what) {
    if (!ok) problems << what;
  };
  const Seen seen = clickBackup(in.s, [&](QDialog& screen) {
    check(screen.objectName() == name, "name " + screen.objectName());
    check(screen.windowTitle() == QStringLiteral("Cópias de Segurança"), "caption");
    check(screen.windowFlags() & Qt::FramelessWindowHint, "border");
    check(screen.size() == client, "size");
    check(screen.palette().color(QPalette::Window) == colour, "form colour");
    const QRect centred = screen.screen()->availableGeometry();
    // Halving odd sizes rounds, so the centre may be one pixel off. The distance adds both axes:
    // (1, 0) passes, while (1, 1) makes 2 and fails.
    check(screen.geometry().center() == centred.center() ||
              (screen.geometry().center() - centred.center()).manhattanLength() <= 1,
          "not centred");

    auto* panel = screen.findChild<BevelPanel*>("Panel1");
    check(panel && panel->geometry() == QRect(QPoint(0, 0), client), "panel");
    check(panel && panel->palette().color(QPalette::Window) == Qt::white, "panel colour");
    check(panel && panel->bevelWidth() == bevel, "bevel");
    auto* image = screen.findChild<QLabel*>("Image1");
    // The picture fills the panel inside its bevel. With bevel 0 that is the whole 550 x 499; with
    // bevel 2 on 551 x 499 it starts at (2, 2) and measures 547 x 495.
    check(image && image->geometry() == panel->rect().adjusted(bevel, bevel, -bevel, -bevel) &&
              image->hasScaledContents() && !image->pixmap().isNull(),
          "background picture");

    auto* list = screen.findChild<QPlainTextEdit*>("ComandosBackup");
    check(list->geometry() == commands, "list geometry");
    check(list->isReadOnly() && list->lineWrapMode() == QPlainTextEdit::NoWrap, "list settings");
    check(list->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn &&
              list->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff,
          "list scroll bars");
    // ClickFocus keeps the list out of the tab order while a mouse click can still focus it for
    // selecting text.
    check(list->focusPolicy() == Qt::ClickFocus, "list is a tab stop");
    check(fontOf(list).endsWith(" 9px") && list->font().families().contains("Arial"),
          "list font " + fontOf(list));
    check(list->palette().color(QPalette::Text) == QColor(0, 64, 128) &&
              list->palette().color(QPalette::Base) == Qt::white,
          "list colours");
    // Palettes may give an unfocused widget a different highlight; equal colours keep a selection
    // visible after the focus moves to a button.
    check(list->palette().color(QPalette::Inactive, QPalette::Highlight) ==
              list->palette().color(QPalette::Active, QPalette::Highlight),
          "selection hidden without focus");

    struct Button {
      const char* name;
      QRect rect;
      QString caption, hint;
      QColor colour;
    };
    for (const Button& b :
         {Button{"BotCopiar", copiar, "Executar Cópia", "Executar Cópias de Segurança",
                 QColor(0, 64, 128)},
          Button{"BotTerminar", terminar, "Écran anterior", "Écran anterior", Qt::black}}) {
      auto* button = screen.findChild<QToolButton*>(b.name);
      const QString n = QString::fromLatin1(b.name);
      check(button->geometry() == b.rect, n + " geometry");
      check(button->text() == b.caption && button->toolTip() == b.hint, n + " texts");
      check(button->toolButtonStyle() == Qt::ToolButtonTextUnderIcon && !button->icon().isNull(),
            n + " glyph");
      check(button->cursor().shape() == Qt::PointingHandCursor && button->autoRaise(),
            n + " looks");
      check(fontOf(button).endsWith(" 13px") && button->font().families().contains("Arial Narrow"),
            n + " font " + fontOf(button));
      check(button->palette().color(QPalette::ButtonText) == b.colour, n + " colour");
    }
  });
  QVERIFY(seen.opened);
  QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
}

// The last line end closes a line and does not start another, so "A\r\n\r\n" is the two lines "A"
// and "", shown as "A\n". An empty file still shows the list; only an absent one hides it.
void tst_BackupScreen::commandsList_data() {
  QTest::addColumn<bool>("present");
  QTest::addColumn<QByteArray>("bytes");  // of Copias.Txt
  QTest::addColumn<QString>("shown");
  QTest::addRow("lines in file order")
      << true << QByteArray("Cópia 1\r\nCópia 2\r\n") << QStringLiteral("Cópia 1\nCópia 2");
  QTest::addRow("an empty last line is a line") << true << QByteArray("A\r\n\r\n") << "A\n";
  QTest::addRow("no lines: shown and empty") << true << QByteArray() << "";
  QTest::addRow("absent: hidden") << false << QByteArray() << "";
  QTest::addRow("a 500-character line, not wrapped")
      << true << QByteArray(250, 'x') + QByteArray(250, 'y')
      << QString(250, 'x') + QString(250, 'y');
  // The bytes F3 and E1 followed by plain letters are not valid UTF-8, whereas the first row's
  // accents are UTF-8, so the two rows together require both encodings to be read.
  QTest::addRow("Latin-1 decoded") << true << QByteArray("C\xF3pia di\xE1ria") << "Cópia diária";
  // Of a big file the first MiB (65,536 lines of 16 bytes), then a line
  // that says what was left out.
  const QByteArray line16("Copia numero 1\r\n");
  const QString shown16 = QStringList(65536, QStringLiteral("Copia numero 1")).join('\n');
  // The 65,536 lines of 16 bytes fill 1,048,576 bytes exactly, so the cut falls on a line end.
  // What remains is 998 letters plus the two bytes of the line end, hence 1000.
  QTest::addRow("over 1 MiB: its first MiB and what is left")
      << true << line16.repeated(65536) + QByteArray(998, 'z') + "\r\n"
      << shown16 + QStringLiteral("\n... (o resto do ficheiro, 1000 bytes, não é mostrado)");
  // Here 65,535 lines take 1,048,560 bytes, leaving 16 of the MiB for a line that needs 102. It is
  // dropped entirely rather than shown in part, and all 102 bytes count as left out.
  QTest::addRow("a line across the first MiB is left out whole")
      << true << line16.repeated(65535) + QByteArray(100, 'z') + "\r\n"
      << QStringList(65535, QStringLiteral("Copia numero 1")).join('\n') +
             QStringLiteral("\n... (o resto do ficheiro, 102 bytes, não é mostrado)");
  // With no line end in the first MiB there is no whole line to fall back on, so the text is cut
  // at 1,048,576 characters and the other 10 bytes are reported.
  QTest::addRow("one line over 1 MiB is cut")
      << true << QByteArray((1 << 20) + 10, 'z')
      << QString(1 << 20, 'z') +
             QStringLiteral("\n... (o resto do ficheiro, 10 bytes, não é mostrado)");
}

void tst_BackupScreen::commandsList() {
  QFETCH(bool, present);
  QFETCH(QByteArray, bytes);
  QFETCH(QString, shown);
  LoggedIn in(kScript);
  write(in.s.root.resolve(kScript), "SELECT 1;\n");
  if (present) write(in.s.root.backupCommandsFile(), bytes);

  // `horizontalBar` starts as true so that the test cannot pass on a value that was never read
  // from the screen.
  int wrappedLines = 0;
  bool horizontalBar = true;
  const Seen seen = clickBackup(in.s, [&](QDialog& screen) {
    auto* list = screen.findChild<QPlainTextEdit*>("ComandosBackup");
    // QPlainTextEdit lays out blocks lazily, and one not yet laid out has no lines to count.
    // Asking for its rectangle forces the layout; a block that wrapped into three lines would then
    // add 2.
    for (QTextBlock b = list->document()->firstBlock(); b.isValid(); b = b.next()) {
      list->document()->documentLayout()->blockBoundingRect(b);  // lays the block out
      wrappedLines += b.layout()->lineCount() - 1;
    }
    horizontalBar = list->horizontalScrollBar()->isVisible();
  });
  QVERIFY(seen.opened);
  QCOMPARE(seen.commandsVisible, present);
  if (present) QCOMPARE(seen.commands, shown);
  QCOMPARE(wrappedLines, 0);
  QVERIFY(!horizontalBar);
}

void tst_BackupScreen::unreadableCommandsFileSaysWhy() {
  QS_SKIP_ON_WINDOWS("a file that fails at its first read is Linux's /proc/self/mem");
  LoggedIn in(kScript);
  write(in.s.root.resolve(kScript), "SELECT 1;\n");
  // A regular file that opens and fails at the first read: the memory of
  // this very process at address 0.
  QDir().mkpath(in.s.root.stationFolder());
  // The link can only be made once its folder exists, hence the mkpath before it. The station then
  // sees an ordinary path whose open succeeds and whose read does not.
  QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), in.s.root.backupCommandsFile()));
  const Seen seen = clickBackup(in.s);
  QVERIFY(seen.opened);
  QVERIFY(seen.commandsVisible);
  const QString expected = QStringLiteral("Não foi possível ler o ficheiro %1: ")
                               .arg(QDir::toNativeSeparators(in.s.root.backupCommandsFile()));
  // Only the beginning is fixed. The reason after the colon comes from the system, so it just has
  // to be there and keep the message on one line.
  QVERIFY2(seen.commands.startsWith(expected) && seen.commands.size() > expected.size() &&
               !seen.commands.contains('\n'),
           qPrintable(seen.commands));
}

// Calls FormActivate by hand on an open screen, with the file unchanged, rewritten and removed in
// turn. Text that was appended instead of replaced would show "Primeira\nSegunda" twice after the
// first call. Opening the screen again at the end checks that the hidden state does not carry
// over.
void tst_BackupScreen::commandsAreReplacedNeverDoubled() {
  LoggedIn in(kScript);
  write(in.s.root.resolve(kScript), "SELECT 1;\n");
  write(in.s.root.backupCommandsFile(), "Primeira\r\nSegunda\r\n");

  QStringList afterActivations;
  const Seen first = clickBackup(in.s, [&](QDialog& screen) {
    auto* form = static_cast<BackupForm*>(&screen);
    auto* list = screen.findChild<QPlainTextEdit*>("ComandosBackup");
    form->FormActivate();
    afterActivations << list->toPlainText();
    write(in.s.root.backupCommandsFile(), "Nova\r\n");
    form->FormActivate();
    afterActivations << list->toPlainText();
    QFile::remove(in.s.root.backupCommandsFile());
    form->FormActivate();
    afterActivations << (list->isVisible() ? list->toPlainText() : QStringLiteral("(hidden)"));
  });
  QCOMPARE(first.commands, QStringLiteral("Primeira\nSegunda"));
  QCOMPARE(afterActivations, (QStringList{"Primeira\nSegunda", "Nova", "(hidden)"}));

  write(in.s.root.backupCommandsFile(), "Primeira\r\nSegunda\r\n");
  const Seen second = clickBackup(in.s);
  QVERIFY(second.opened);
  QCOMPARE(second.commands, QStringLiteral("Primeira\nSegunda"));
}

// The showing and its activation read the file once between them: a big
// file read twice held the screen twice as long.
void tst_BackupScreen::commandsFileIsReadOncePerShowing() {
#ifndef Q_OS_LINUX
  QSKIP("the opens of a file are counted with Linux's inotify");
#else
  LoggedIn in(kScript);
  write(in.s.root.resolve(kScript), "SELECT 1;\n");
  write(in.s.root.backupCommandsFile(), "Primeira\r\n");
  // The watch is set after the file is written, so the open made by write() is not counted.
  // IN_NONBLOCK makes read() return -1 once the queue is empty, which ends the counting loop
  // instead of hanging the test.
  const int watcher = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  QVERIFY(watcher >= 0);
  QVERIFY(::inotify_add_watch(watcher,
                              QFile::encodeName(in.s.root.backupCommandsFile()).constData(),
                              IN_OPEN | IN_CLOSE_NOWRITE) >= 0);
  // Drains the queue and counts only opens. Events vary in size: each is a header followed by
  // `len` bytes of name, so the pointer has to advance by both. The buffer is aligned because its
  // bytes are read as inotify_event.
  const auto opens = [watcher] {
    int count = 0;
    alignas(inotify_event) char events[4096];
    for (ssize_t n; (n = ::read(watcher, events, sizeof events)) > 0;)
      // Each open followed by its close, so that two opens are never merged
      // into one event.
      for (char* at = events; at < events + n;
           at += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(at)->len)
        count += (reinterpret_cast<inotify_event*>(at)->mask & IN_OPEN) ? 1 : 0;
    return count;
  };

  const Seen seen = clickBackup(in.s);
  const int opened = opens();
  ::close(watcher);
  QVERIFY(seen.opened);
  QCOMPARE(seen.commands, QStringLiteral("Primeira"));
  QCOMPARE(opened, 1);
#endif
}

// Escape normally rejects a QDialog, and Return could edit a text field. The mouse click comes
// first to give the list the focus, then the keys go to both the list and the form. Only
// BotTerminar may close the screen.
void tst_BackupScreen::keysLeaveTheScreenOpen() {
  ScreenStation st(QStringLiteral("sqlite"));
  auto* list = st.form->findChild<QPlainTextEdit*>("ComandosBackup");
  write(st.root.backupCommandsFile(), "Linha\r\n");
  // The constructor had already shown the form before the file existed, so it takes another
  // activation to load the line.
  st.form->FormActivate();
  QTest::mouseClick(list->viewport(), Qt::LeftButton);
  QTest::keyClick(list, Qt::Key_Return);
  QTest::keyClick(list, Qt::Key_Escape);
  QTest::keyClick(st.form.get(), Qt::Key_Escape);
  QVERIFY(st.form->isVisible());
  QCOMPARE(list->toPlainText(), QStringLiteral("Linha"));
  st.form->findChild<QToolButton*>("BotTerminar")->click();
  QVERIFY(!st.form->isVisible());
}

// Runs three scripts through one open screen, on each engine. The prompter keeps its record
// throughout, so the counts are cumulative: a size still at 1 after the second and third clicks
// means that neither said anything more.
void tst_BackupScreen::runningTheScript() {
  QFETCH(QString, engine);
  QS_REQUIRE_ENGINE(engine);
  ScreenStation st(engine);
  Connection& c = st.db.connection();

  // The second statement fails: the server's error for it, not success.
  st.writeScript(
      "INSERT INTO COPIA_FEITA VALUES (1);\n"
      "INSERT INTO TABELA_INEXISTENTE VALUES (1);\n");
  st.copiar()->click();
  QCOMPARE(st.prompter.messages.size(), 1);
  // The comparison ignores case because PostgreSQL folds unquoted names to lower case and so
  // reports tabela_inexistente.
  QVERIFY2(st.prompter.messages.first().contains("TABELA_INEXISTENTE", Qt::CaseInsensitive),
           qPrintable(st.prompter.messages.first()));
  QVERIFY(st.form->isVisible());
  QVERIFY(st.copiar()->isEnabled());
  QVERIFY(st.form->findChild<QToolButton*>("BotTerminar")->isEnabled());
  QVERIFY(!st.form->running());
  QCOMPARE(QApplication::overrideCursor(), nullptr);

  // Pressed again, the script is read again.
  st.writeScript("INSERT INTO COPIA_FEITA VALUES (2)\nGO\nINSERT INTO COPIA_FEITA VALUES (3)\n");
  // This script has no semicolons; the GO line alone separates its statements, and both rows must
  // arrive. The check asks for 2 and 3 only, leaving open whether row 1 of the failed run was
  // kept.
  st.copiar()->click();
  QCOMPARE(st.prompter.messages.size(), 1);
  QVERIFY(numbers(c).contains(2) && numbers(c).contains(3));

  // Gone while the screen is open: nothing happens, nothing is said.
  const QList<int> before = numbers(c);
  QVERIFY(QFile::remove(st.root.resolve(kScript)));
  st.copiar()->click();
  QCOMPARE(st.prompter.events.size(), 1);
  QCOMPARE(numbers(c), before);
  QVERIFY(st.form->isVisible());
}

void tst_BackupScreen::busyWhileTheScriptRuns() {
  ScreenStation st(QStringLiteral("sqlite"));
  // Another program holds the database's write lock, so the script waits for
  // it (up to the busy timeout) until the lock is let go.
  std::unique_ptr<Connection> other = st.db.openAnother();
  // The insert inside an open transaction is what takes SQLite's write lock. It is never
  // committed, so 99 must not appear among the final rows.
  other->begin();
  other->execute(QStringLiteral("INSERT INTO COPIA_FEITA VALUES (99)"));
  st.writeScript("INSERT INTO COPIA_FEITA VALUES (1)\n");

  // Each default is the opposite of what the test expects, so a field that was never filled in
  // fails its check.
  struct During {
    bool looked = false, running = false, buttonEnabled = true, leaveEnabled = true;
    bool waitCursor = false;
    bool busyShown = false, stillOpen = false;
    QString elapsed;
  } during;
  QTimer look;
  look.setSingleShot(true);
  // Runs in the event loop that keeps turning while the script waits. The state is read first,
  // then the clicks and the key are tried, and the rollback comes last: releasing the lock sooner
  // could let the script finish before the screen had been looked at.
  connect(&look, &QTimer::timeout, [&] {
    during.looked = true;
    during.running = st.form->running();
    during.buttonEnabled = st.copiar()->isEnabled();
    during.leaveEnabled = st.form->findChild<QToolButton*>("BotTerminar")->isEnabled();
    const QCursor* cursor = QApplication::overrideCursor();
    during.waitCursor = cursor && cursor->shape() == Qt::WaitCursor;
    during.busyShown = st.form->findChild<QProgressBar*>("ProgressoCopia")->isVisible();
    during.elapsed = st.form->findChild<QLabel*>("LabelCopiaEmCurso")->text();
    // Neither the way out nor the button again until the script has finished.
    QTest::mouseClick(st.form->findChild<QToolButton*>("BotTerminar"), Qt::LeftButton);
    QTest::mouseClick(st.copiar(), Qt::LeftButton);
    QTest::keyClick(st.form.get(), Qt::Key_Escape);
    during.stillOpen = st.form->isVisible();
    other->rollback();
  });
  // The 300 ms give the script time to start and reach the lock. The timer must be running before
  // the click, which returns only when the script is over.
  look.start(300);
  st.copiar()->click();

  QVERIFY(during.looked);
  QVERIFY(during.running);
  QVERIFY(!during.buttonEnabled);
  QVERIFY(!during.leaveEnabled);  // it does nothing meanwhile, and looks it
  QVERIFY(during.waitCursor);
  QVERIFY(during.busyShown);
  QVERIFY2(during.elapsed.startsWith(QStringLiteral("Cópia em curso")), qPrintable(during.elapsed));
  QVERIFY(during.stillOpen);
  // Finished: once, and the screen is as before.
  QCOMPARE(numbers(st.db.connection()), QList<int>{1});
  QCOMPARE(st.prompter.events, QStringList());
  QVERIFY(st.form->isVisible());
  QVERIFY(st.copiar()->isEnabled());
  QVERIFY(st.form->findChild<QToolButton*>("BotTerminar")->isEnabled());
  QVERIFY(!st.form->findChild<QProgressBar*>("ProgressoCopia")->isVisible());
  QCOMPARE(QApplication::overrideCursor(), nullptr);
}

QS_TEST_MAIN(tst_BackupScreen)
#include "tst_BackupScreen.moc"
