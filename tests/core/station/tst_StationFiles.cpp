#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include "FifoInPlace.h"
#include "OnWindows.h"
#include "TestMain.h"
#include "station/StationFiles.h"

using qs::StationFiles;

// How the station's text files are cut into lines and decoded.
class StationFilesTest : public QObject {
  Q_OBJECT

 private slots:
  void splitsAndDecodes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");

    QTest::addRow("empty file") << QByteArray() << QStringList();
    QTest::addRow("Ctrl-Z ending the file") << QByteArray("ABC\r\n\x1a") << QStringList{"ABC"};
    QTest::addRow("Ctrl-Z ending the last line") << QByteArray("ABC\x1a") << QStringList{"ABC"};
    QTest::addRow("Ctrl-Z twice at the end")
        << QByteArray("A\nB\n\x1a\x1a") << QStringList{"A", "B"};
    QTest::addRow("Ctrl-Z alone") << QByteArray("\x1a") << QStringList();
    QTest::addRow("Ctrl-Z inside a line stays") << QByteArray(
                                                       "A\x1a"
                                                       "B\r\n\x1a")
                                                << QStringList{
                                                       "A\x1a"
                                                       "B"};
    QTest::addRow("Ctrl-Z before a last line end stays")
        << QByteArray("A\x1a\r\n") << QStringList{"A\x1a"};
    QTest::addRow("one line, CR LF") << QByteArray("ABC\r\n") << QStringList{"ABC"};
    QTest::addRow("one line, LF") << QByteArray("ABC\n") << QStringList{"ABC"};
    QTest::addRow("one line, no line end") << QByteArray("ABC") << QStringList{"ABC"};
    QTest::addRow("empty second line") << QByteArray("ABC\r\n\r\n") << QStringList{"ABC", ""};
    QTest::addRow("only a line end") << QByteArray("\r\n") << QStringList{""};
    QTest::addRow("mixed line ends") << QByteArray("A\nB\r\nC") << QStringList{"A", "B", "C"};
    QTest::addRow("lone CR stays in the line") << QByteArray("A\rB\r\n") << QStringList{"A\rB"};
    QTest::addRow("blanks and tabs kept") << QByteArray("  A B \t\r\n") << QStringList{"  A B \t"};
    QTest::addRow("UTF-8") << QByteArray("Jo\xc3\xa3o\r\n") << QStringList{u"João"_qs};
    QTest::addRow("Latin-1") << QByteArray("Jo\xe3o\r\n") << QStringList{u"João"_qs};
    // Each line is judged by itself: a file edited by two programs may mix them.
    QTest::addRow("Latin-1 and UTF-8 lines")
        << QByteArray("Jo\xe3o\nJo\xc3\xa3o\n") << QStringList{u"João"_qs, u"João"_qs};
    // Notepad starts a UTF-8 file with a byte order mark; it is no part of a name.
    QTest::addRow("UTF-8 byte order mark")
        << QByteArray("\xef\xbb\xbfPC01\r\n") << QStringList{"PC01"};
    QTest::addRow("byte order mark before a Latin-1 line")
        << QByteArray("\xef\xbb\xbfJo\xe3o\r\n") << QStringList{u"João"_qs};
    QTest::addRow("byte order mark alone") << QByteArray("\xef\xbb\xbf") << QStringList();
    // Anywhere but at the start of the file the mark is a character like any
    // other, so a type line "<mark>P..." does not read as a workstation.
    QTest::addRow("byte order mark opening a later line")
        << QByteArray("PC01\r\n\xef\xbb\xbfPSRV\r\n")
        << QStringList{"PC01", QString(QChar(0xfeff)) + "PSRV"};
    QTest::addRow("two marks at the start: the second stays")
        << QByteArray("\xef\xbb\xbf\xef\xbb\xbfPC01\n")
        << QStringList{QString(QChar(0xfeff)) + "PC01"};
    QTest::addRow("Latin-1 letter at the end of a line")
        << QByteArray("CAF\xc9\r\nCAF\xc9") << QStringList{u"CAFÉ"_qs, u"CAFÉ"_qs};
    QTest::addRow("UTF-8 look-alike that is not UTF-8")
        << QByteArray("\xc3\x28") << QStringList{u"Ã("_qs};
  }
  void splitsAndDecodes() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QCOMPARE(StationFiles::splitLines(bytes), lines);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath("Computador.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QCOMPARE(StationFiles::readLines(file.fileName()), lines);
  }

  void missingFileHasNoLines() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QCOMPARE(StationFiles::readLines(dir.filePath("absent.txt")), QStringList());
    // A folder where the file should be cannot be read either.
    QCOMPARE(StationFiles::readLines(dir.path()), QStringList());
  }

  // A FIFO in place of a station file reads as an unreadable file, at once:
  // opening it as a file would wait for a writer for ever.
  void fifoHasNoLinesAndDoesNotBlock() {
    QS_SKIP_ON_WINDOWS("Windows keeps no FIFO in a folder");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("TipoComputador.txt");
    qs::FifoInPlace fifo(path, "PSRV01\r\n");
    QVERIFY(fifo.isValid());
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(StationFiles::readLines(path), QStringList());
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed()) + " ms"));
  }

  void firstCharactersCountsCharacters_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");

    QTest::addRow("shorter than the limit") << "ABC" << 40 << "ABC";
    QTest::addRow("cut") << "ABCDEF" << 4 << "ABCD";
    QTest::addRow("zero") << "ABC" << 0 << "";
    QTest::addRow("accented letters are one each") << u"ÇÃÕÉ"_qs << 3 << u"ÇÃÕ"_qs;
    // U+1D11E MUSICAL SYMBOL G CLEF takes two UTF-16 units.
    QTest::addRow("character outside the BMP") << QString::fromUtf8(
                                                      "A\xf0\x9d\x84\x9e"
                                                      "BC")
                                               << 2 << QString::fromUtf8("A\xf0\x9d\x84\x9e");
  }
  void firstCharactersCountsCharacters() {
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(QString, expected);
    QCOMPARE(StationFiles::firstCharacters(text, count), expected);
  }
};

QS_TEST_GUILESS_MAIN(StationFilesTest)
#include "tst_StationFiles.moc"
