// The diagnostic log's line, its settings and the handler that writes Qt's
// messages to it.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <ctime>

#include "OnWindows.h"
#include "log/DiagnosticLog.h"
#include "log/LogCategories.h"
#include "log/LogLine.h"
#include "log/SecretGuard.h"
#include "platform/Variant.h"
#include "station/LogSettings.h"
#include "station/StationRoot.h"

using namespace qs;

namespace {

// What the handler that was there before received.
QStringList earlier;
// A plain Qt message handler that leaves out the message type, so an entry reads "qt.test aviso do
// Qt" with no level in front. The list outlives a test, so each test that reads it clears it
// first.
void recordEarlier(QtMsgType, const QMessageLogContext& context, const QString& text) {
  earlier << QString::fromLatin1(context.category) + QLatin1Char(' ') + text;
}

}  // namespace

// QtTest pairs each function with the one of the same name ending in _data and runs it once a row.
// The tests that install the log change the message handler of the whole process, and the time
// test changes TZ, so each puts back what it found before its final comparisons: a failed QCOMPARE
// returns at once and would skip anything after it.
class TestDiagnosticLog : public QObject {
  Q_OBJECT

 private slots:
  void line_data() {
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("category");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");
    // The same local time that line() builds. The offset never shifts it, so between rows only the
    // suffix, the level, the category and the text differ.
    const QByteArray at = "2026-12-19T03:04:05.678";
    QTest::addRow("info at UTC") << 0 << int(QtInfoMsg) << QByteArray("qs.launch")
                                 << "módulo MBASE iniciado"
                                 << at + "+00:00 4711 info qs.launch módulo MBASE iniciado\n";
    // 19800 seconds are 5 * 3600 + 30 * 60, hence +05:30.
    QTest::addRow("east, half hours") << 19800 << int(QtDebugMsg) << QByteArray("qs.db") << "x"
                                      << at + "+05:30 4711 debug qs.db x\n";
    QTest::addRow("west, whole hours") << -10800 << int(QtWarningMsg) << QByteArray("qt.sql") << "y"
                                       << at + "-03:00 4711 warning qt.sql y\n";
    // The sign belongs to the whole offset: -34200 seconds must give -09:30, with hours and
    // minutes taken from the absolute value, not a second minus sign or an hour rounded down to
    // -10.
    QTest::addRow("west, with minutes")
        << -(9 * 3600 + 30 * 60) << int(QtCriticalMsg) << QByteArray("qs.error") << "z"
        << at + "-09:30 4711 critical qs.error z\n";
    QTest::addRow("fatal") << 0 << int(QtFatalMsg) << QByteArray("default") << "fim"
                           << at + "+00:00 4711 fatal default fim\n";
    // A message must stay one line of the file, so each break inside it is written as a backslash
    // and a letter. The doubled backslashes here stand for that visible text, and only the last \n
    // is a real line break.
    QTest::addRow("line breaks inside")
        << 0 << int(QtInfoMsg) << QByteArray("qs.ui") << "Erro:\nlinha 2\r\nlinha 3"
        << at + "+00:00 4711 info qs.ui Erro:\\nlinha 2\\r\\nlinha 3\n";
    // A break that ends the text is dropped, not escaped, because the line gets its own: one \n
    // comes out, not two.
    QTest::addRow("line break at the end")
        << 0 << int(QtWarningMsg) << QByteArray("default") << "aviso do Qt\n"
        << at + "+00:00 4711 warning default aviso do Qt\n";
    // The escape character and DEL come out as the four visible characters \x1b and \x7f, so
    // showing the log in a terminal cannot change its colours.
    QTest::addRow("terminal control, tab kept")
        << 0 << int(QtInfoMsg) << QByteArray("qs.alias") << "a\x1b[31m\tb\x7f"
        << at + "+00:00 4711 info qs.alias a\\x1b[31m\tb\\x7f\n";
    // A null array, not an empty one: line() turns it into a null category pointer, and the line
    // then says "default".
    QTest::addRow("no category") << 0 << int(QtInfoMsg) << QByteArray() << "t"
                                 << at + "+00:00 4711 info default t\n";
  }
  void line() {
    QFETCH(int, offset);
    QFETCH(int, type);
    QFETCH(QByteArray, category);
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    const LogTime time{2026, 12, 19, 3, 4, 5, 678, offset};
    QCOMPARE(logLine(time, 4711, QtMsgType(type),
                     category.isNull() ? nullptr : category.constData(), text),
             expected);
  }

  // The clock reads local time with the zone's offset then, whatever the zone.
  void nowIsLocalTime_data() {
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<int>("offset");
    // Zones written as both POSIX and Windows' C library read them: three
    // letters, then the hours to add to reach UTC.
    QTest::addRow("UTC") << QByteArray("UTC0") << 0;
    // The sign is the reverse of the one in TZ: -5:30 there means five and a half hours ahead of
    // UTC, so the offset is +19800 seconds.
    QTest::addRow("east") << QByteArray("IST-5:30") << 19800;
    QTest::addRow("west") << QByteArray("BRT3") << -10800;
  }
  void nowIsLocalTime() {
    QFETCH(QByteArray, zone);
    QFETCH(int, offset);
    const QByteArray saved = qgetenv("TZ");
    qputenv("TZ", zone);
    ::tzset();
    // Taken just before and just after the reading, so that the test can bound it without knowing
    // the exact time.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const LogTime now = LogTime::now();
    const QDateTime after = QDateTime::currentDateTimeUtc();
    // qgetenv gives a null array for a variable that was not set. Setting it to an empty value
    // instead would leave TZ defined, which is not the state found.
    if (saved.isNull())
      qunsetenv("TZ");
    else
      qputenv("TZ", saved);
    ::tzset();
    QCOMPARE(now.offsetSeconds, offset);
    // Built from the fields and their own offset, this is a point in time that compares directly
    // with the two UTC readings. A wrong hour or a wrong offset alone would move it out of their
    // range.
    const QDateTime read(QDate(now.year, now.month, now.day),
                         QTime(now.hour, now.minute, now.second, now.millisecond),
                         Qt::OffsetFromUTC, now.offsetSeconds);
    // One millisecond of slack on each side allows for clocks that are cut to milliseconds
    // differently.
    QVERIFY2(read >= before.addMSecs(-1) && read <= after.addMSecs(1),
             qPrintable(read.toString(Qt::ISODateWithMs)));
  }

  void settings_data() {
    QTest::addColumn<QByteArray>("ini");  // null: no Menu.ini
    QTest::addColumn<bool>("server");
    QTest::addColumn<QString>("path");  // below the root unless absolute
    QTest::addColumn<LogSettings::Level>("level");
    QTest::addRow("no Menu.ini") << QByteArray() << false << "Registos/QuilletSoftMenu.log"
                                 << LogSettings::Level::Info;
    QTest::addRow("server build") << QByteArray() << true << "Registos/QuilletSoftMenu_Srv.log"
                                  << LogSettings::Level::Info;
    QTest::addRow("other keys only") << QByteArray("[Database]\nEngine=sqlite\n") << false
                                     << "Registos/QuilletSoftMenu.log" << LogSettings::Level::Info;
    QTest::addRow("relative folder") << QByteArray("[Log]\nFolder=Diag/Menu\n") << false
                                     << "Diag/Menu/QuilletSoftMenu.log" << LogSettings::Level::Info;
    QTest::addRow("absolute folder")
        << QByteArray("[Log]\nFolder=/var/log/qs\n") << true
        << "/var/log/qs/QuilletSoftMenu_Srv.log" << LogSettings::Level::Info;
    // Read as written: QSettings would take the backslashes for escapes.
    QTest::addRow("a Windows folder")
        << QByteArray("[Log]\r\nFolder=D:\\Logs\\Menu\r\n") << false
        << (kOnWindows ? "D:/Logs/Menu/QuilletSoftMenu.log" : "D:\\Logs\\Menu/QuilletSoftMenu.log")
        << LogSettings::Level::Info;
    // The quotes keep the comma and the semicolon inside one value. The Level line after it shows
    // that the next key is still read.
    QTest::addRow("a folder with a comma and a semicolon")
        << QByteArray("[Log]\nFolder=\"Registos, 2026; antigos\"\nLevel=debug\n") << false
        << "Registos, 2026; antigos/QuilletSoftMenu.log" << LogSettings::Level::Debug;
    // A key with no value counts as no key: the default folder is used, not the root itself.
    QTest::addRow("empty folder") << QByteArray("[Log]\nFolder=\n") << false
                                  << "Registos/QuilletSoftMenu.log" << LogSettings::Level::Info;
    QTest::addRow("debug") << QByteArray("[Log]\nLevel=debug\n") << false
                           << "Registos/QuilletSoftMenu.log" << LogSettings::Level::Debug;
    QTest::addRow("DEBUG, blanks") << QByteArray("[Log]\nLevel= DEBUG \n") << false
                                   << "Registos/QuilletSoftMenu.log" << LogSettings::Level::Debug;
    QTest::addRow("info") << QByteArray("[Log]\nLevel=info\n") << false
                          << "Registos/QuilletSoftMenu.log" << LogSettings::Level::Info;
    // A word that is no level falls back to Info, so a typing error does not turn the log off.
    QTest::addRow("unknown level") << QByteArray("[Log]\nLevel=verbose\n") << false
                                   << "Registos/QuilletSoftMenu.log" << LogSettings::Level::Info;
    QTest::addRow("off") << QByteArray("[Log]\nLevel=Off\n") << false
                         << "Registos/QuilletSoftMenu.log" << LogSettings::Level::Off;
  }
  void settings() {
    QFETCH(QByteArray, ini);
    QFETCH(bool, server);
    QFETCH(QString, path);
    QFETCH(LogSettings::Level, level);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const StationRoot root(dir.path());
    if (!ini.isNull()) {
      // Local to this block so that the file is closed, and its bytes flushed, before the settings
      // are loaded from it.
      QFile file(root.settingsFile());
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(ini);
    }
    const LogSettings settings = LogSettings::load(root.settingsFile());
    QCOMPARE(settings.level, level);
    const QString expected = QDir::isAbsolutePath(path) ? path : dir.filePath(path);
    QCOMPARE(logFilePath(root, settings,
                         (server ? Variant::server() : Variant::workstation()).programName),
             expected);
  }

  // What reaches the file at each level: the program's debug lines only at
  // debug, Qt's own messages at both, Qt's own debug lines at neither; and
  // the handler that was there before still gets Qt's own messages, never
  // the program's.
  void levels_data() {
    QTest::addColumn<bool>("debug");
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<QStringList>("passedOn");  // to the handler before
    // In the order levels() logs them, as level, category and text: what is left of a line once
    // its time and process number are cut off.
    const QStringList always = {"info qs.launch módulo iniciado", "warning qs.error falhou",
                                "warning qt.test aviso do Qt", "warning default aviso simples"};
    const QStringList qt = {"qt.test aviso do Qt", "default aviso simples"};
    QTest::addRow("info") << false << always << qt;
    // A plain qDebug has the category "default", which is passed on like Qt's own messages, while
    // the qs.db line is only written. The debug line of qt.test appears in neither list.
    QTest::addRow("debug") << true
                           << QStringList{"debug qs.db consulta", "debug default depuração"} +
                                  always
                           << QStringList{"default depuração"} + qt;
  }
  void levels() {
    QFETCH(bool, debug);
    QFETCH(QStringList, written);
    QFETCH(QStringList, passedOn);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("Registos/QuilletSoftMenu.log");
    const QLoggingCategory qtCategory("qt.test");

    earlier.clear();
    // Must come before install(), which takes the handler it finds as the earlier one. The handler
    // of QtTest itself is kept in `test` and put back at the end.
    const QtMessageHandler test = qInstallMessageHandler(recordEarlier);
    DiagnosticLog::install(path, debug ? LogSettings::Level::Debug : LogSettings::Level::Info);
    // Read while the log is installed, because uninstall() leaves the path empty, as checked
    // below.
    const QString installed = DiagnosticLog::path();
    qCDebug(lcDb) << "consulta";
    qDebug("depuração");
    qCDebug(qtCategory) << "depuração do Qt";
    qCInfo(lcLaunch).noquote() << "módulo"
                               << "iniciado";
    qCWarning(lcError, "falhou");
    qCWarning(qtCategory, "aviso do Qt");
    qWarning("aviso simples");
    // Undone in the reverse order of installing, and before the file is read, so that messages
    // from the checks go to QtTest and not to the log or the list.
    DiagnosticLog::uninstall();
    qInstallMessageHandler(test);

    QCOMPARE(installed, path);
    QCOMPARE(DiagnosticLog::path(), QString());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    // Checks the shape of the time without its value. The first capture is the process number, the
    // second everything from the level on.
    static const QRegularExpression head(
        "^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}[+-]\\d\\d:\\d\\d (\\d+) (.*)$");
    QStringList seen;
    for (const QString& line : lines) {
      const QRegularExpressionMatch match = head.match(line);
      QVERIFY2(match.hasMatch(), qPrintable(line));
      QCOMPARE(match.captured(1).toLongLong(), QCoreApplication::applicationPid());
      seen << match.captured(2);
    }
    QCOMPARE(seen, written);
    QCOMPARE(earlier, passedOn);
  }

  // Short and common secrets kept out (a password "1" or "2027", one equal
  // to the user's name, the login DEMO of the computer DEMO-PC): the
  // program's own lines are written as they are, whole; Qt's own messages,
  // a SQL driver's warning among them, lose the secrets they quote, in the
  // file and on their way to the handler that was there before.
  void secretsOnlyOutOfQtsMessages() {
    // Nothing here takes these secrets out again. QtTest runs the functions in the order declared,
    // so the tests above have finished before they are added.
    for (const char* secret : {"1", "2027", "ANA", "DEMO"})
      SecretGuard::program().keepOut(QString::fromLatin1(secret));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("QuilletSoftMenu.log");
    const QLoggingCategory driver("qt.sql.qpsql");
    earlier.clear();
    const QtMessageHandler test = qInstallMessageHandler(recordEarlier);
    DiagnosticLog::install(path, LogSettings::Level::Info);
    qCInfo(lcStart).noquote() << "computador \"DEMO-PC\", tipo \"P\", servidor \"DEMO\"";
    qCInfo(lcLaunch).noquote() << "MODULOBASE (BotModuloBaseClick): aplicação FACTURACAO, "
                                  "utilizador ANA, empresa 1, ano 2027";
    qCInfo(lcLogin).noquote() << "utilizador ANA: 1 empresa";
    // The category is not one of the program's, so both quoted values are replaced, even the
    // single character 1.
    qCWarning(driver).noquote() << "QPSQLDriver::open: role \"DEMO\" refused, password \"1\"";
    DiagnosticLog::uninstall();
    qInstallMessageHandler(test);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QStringList seen;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts))
      seen << line.section(' ', 3);
    const QString cleaned = "QPSQLDriver::open: role \"***\" refused, password \"***\"";
    QCOMPARE(seen, (QStringList{"qs.start computador \"DEMO-PC\", tipo \"P\", servidor \"DEMO\"",
                                "qs.launch MODULOBASE (BotModuloBaseClick): aplicação FACTURACAO, "
                                "utilizador ANA, empresa 1, ano 2027",
                                "qs.login utilizador ANA: 1 empresa", "qt.sql.qpsql " + cleaned}));
    // One entry only: the program's three lines never reach the earlier handler, and the driver's
    // warning arrives there already cleaned.
    QCOMPARE(earlier, QStringList{"qt.sql.qpsql " + cleaned});
  }
};

QTEST_GUILESS_MAIN(TestDiagnosticLog)
#include "tst_DiagnosticLog.moc"
