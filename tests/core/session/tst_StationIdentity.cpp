/*
 * Drives the start-up's station identification on a temporary station root and compares what it
 * read, showed, told and wrote with tables of expected values. A data function fills rows of file
 * contents and expectations; its test function writes the two station files and a marked central
 * alias, calls identifyStation once, and then reads the recorded prompts and screen state. Files,
 * alias, settings and the type-line observer must be in place before that call, since its effects
 * are what is checked. Three groups cover identities that are read, server names refused before
 * the alias file changes, and settings that cannot be read.
 */
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

#include "FifoInPlace.h"
#include "FileFaults.h"
#include "OnWindows.h"
#include "StartupStation.h"
#include "TestMain.h"

using namespace qs;

namespace {

// These texts are compared in full with what the station tells, so one changed letter in a message
// fails the rows. This one belongs to an empty computer-name line, kType to an empty type line,
// and kNoType to a station whose type is neither P nor S.
const QString kPcName = QStringLiteral("Parâmetros de Pc_Name não definidos ...");
const QString kType =
    QStringLiteral("Parâmetros de Tipo de Computador = [S..P], não definidos ...");
const QString kNoType =
    QStringLiteral("Ainda não definiu se estamos num posto de Trabalho ou no Servidor");
const QString kPosto = QStringLiteral("Posto de Trabalho");
const QString kServidor = QStringLiteral("Servidor");

// A null QByteArray in a row means the file does not exist; an empty one is an
// empty file.
const QByteArray kAbsent;

// The central alias the station holds before start-up, marked so that a test
// sees whether start-up wrote it again.
const QString kSeedMark = QStringLiteral("SEEDED=1");
// No row names OLDSRV, so an alias left alone cannot be mistaken for one rewritten with the row's
// own server.
Alias seededAlias() {
  return {QStringLiteral("QVXGERAL"),
          QStringLiteral("MSSQL"),
          {QStringLiteral("DATABASE NAME=QVXGERAL"), QStringLiteral("TDS PACKET SIZE=8192"),
           QStringLiteral("SERVER NAME=OLDSRV"), QStringLiteral("USER NAME=QVX_ADM"), kSeedMark}};
}

QByteArray repeat(char c, int n) { return QByteArray(n, c); }

}  // namespace

// Reading the station identity at start-up: the two station files, the central
// alias re-created after each station-type line, and the caption or the
// message that ends the program.
class StationIdentityTest : public QObject {
  Q_OBJECT

 private slots:
  void readsStation_data();
  void readsStation();
  void refusesServerNamesBeforeAnythingIsWritten_data();
  void refusesServerNamesBeforeAnythingIsWritten();
  void unreadableSettingsStopTheStart_data();
  void unreadableSettingsStopTheStart();
};

// A row gives the bytes of both files and the build, then the identity, label, caption, prompts,
// ending and alias rewrites they must lead to. The files are bytes, not text, so that rows can
// hold exact line ends, encodings and control characters.
void StationIdentityTest::readsStation_data() {
  QTest::addColumn<QByteArray>("computerFile");
  QTest::addColumn<QByteArray>("typeFile");
  QTest::addColumn<bool>("serverBuild");
  QTest::addColumn<QString>("computerName");
  QTest::addColumn<QString>("stationType");
  QTest::addColumn<QString>("serverName");
  QTest::addColumn<QString>("label");    // Label_ServerName at the end
  QTest::addColumn<QString>("caption");  // empty: never set
  QTest::addColumn<QStringList>("prompts");
  // An empty ending also means that identifyStation returns true; with either other value it
  // returns false.
  QTest::addColumn<QString>("ending");              // "", "close" or "terminate"
  QTest::addColumn<QStringList>("aliasWrittenTo");  // server of each rewrite of QVXGERAL

  const QStringList none;
  // Expected when a type line was read but its letter is neither P nor S; the longer message below
  // is for a file that gave no line at all.
  const QStringList noTypePrompts{"beep", "message: " + kNoType};
  // Without a type line the message says where it was looked for; @ is the root.
  const auto noTypeFile = [](const QString& state) {
    // The state in brackets is "não existe" for a missing file and "vazio" for an empty one. The @
    // stays in the text until readsStation puts the temporary folder's path in its place, as that
    // folder does not exist yet while the rows are built.
    return QStringList{"beep", "message: " + kNoType + "\nRaiz do posto: @\n" +
                                   "Ficheiro do tipo de computador: "
                                   "@/Programas/Computador/TipoComputador.txt (" +
                                   state + ")"};
  };
  // 26 letters, 10 digits and 9 letters make 45 characters. The first 30 end at 3 and the first 40
  // at d, the two cuts used below.
  const QString name45 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghi";
  // One S, 10 digits, 26 small letters and 4 capitals make 41, one more than a server name keeps,
  // so the cut to 40 drops the final D.
  const QString server45 = "S0123456789abcdefghijklmnopqrstuvwxyzABCD";  // 41 after the P

  // clang-format off
  QTest::addRow("P and a server name")
      << QByteArray("PC01\r\n") << QByteArray("PSRV01\r\n") << false
      << "PC01" << "P" << "SRV01" << "SRV01" << kPosto << none << "" << QStringList{"SRV01"};
  QTest::addRow("S and a server name")
      << QByteArray("PC01\r\n") << QByteArray("SSRV01\r\n") << false
      << "PC01" << "S" << "SRV01" << "SRV01" << kServidor << none << "" << QStringList{"SRV01"};
  // The letter is judged after the line has been taken in: identity, label and alias already carry
  // srv01 when the message comes, so this refusal still counts one rewrite.
  QTest::addRow("lower-case p is refused")
      << QByteArray("PC01\r\n") << QByteArray("psrv01\r\n") << false
      << "PC01" << "p" << "srv01" << "srv01" << "" << noTypePrompts << "terminate"
      << QStringList{"srv01"};
  QTest::addRow("lower-case s is refused")
      << QByteArray("PC01\r\n") << QByteArray("sSRV01\r\n") << false
      << "PC01" << "s" << "SRV01" << "SRV01" << "" << noTypePrompts << "terminate"
      << QStringList{"SRV01"};
  // With no server name after the letter the marked alias stays as it was and no rewrite is
  // listed, yet P alone is enough for the caption and for start-up to go on.
  QTest::addRow("P alone leaves the alias and the label empty")
      << QByteArray("PC01\r\n") << QByteArray("P\r\n") << false
      << "PC01" << "P" << "" << "" << kPosto << none << "" << none;
  // The line is P, the 41 characters and XYZ, 45 in all. It is cut to 41, the P and 40 characters
  // of name, without a message, and label and alias get the cut name too.
  QTest::addRow("type line over 41 characters")
      << QByteArray("PC01\r\n") << ("P" + server45.toLatin1() + "XYZ\r\n") << false
      << "PC01" << "P" << server45.left(40) << server45.left(40) << kPosto << none << ""
      << QStringList{server45.left(40)};
  // The server build shortens the name without a message where the workstation refuses it: 45
  // characters become 30. Its list of rewrites is empty because that build leaves the alias alone.
  QTest::addRow("server build: 45-character name keeps 30")
      << name45.toLatin1() + "\r\n" << QByteArray("SSRV01\r\n") << true
      << name45.left(30) << "S" << "SRV01" << "SRV01" << kServidor << none << "" << none;
  // Two limits act here. The name is first cut to 40 characters, which the identity and the
  // message show, and those 40 are then more than the 30 allowed. The stop comes before the type
  // file counts, so type, server and label stay empty.
  QTest::addRow("workstation: 45-character name is refused")
      << name45.toLatin1() + "\r\n" << QByteArray("PSRV01\r\n") << false
      << name45.left(40) << "" << "" << "" << ""
      << QStringList{"message: O nome do computador tem mais de 30 caracteres: " + name45.left(40)}
      << "close" << none;
  // The shortest name that is refused. It is below the cut at 40, so the message shows all 31
  // characters.
  QTest::addRow("workstation: 31-character name is refused")
      << repeat('N', 31) + "\r\n" << QByteArray("PSRV01\r\n") << false
      << QString(31, 'N') << "" << "" << "" << ""
      << QStringList{"message: O nome do computador tem mais de 30 caracteres: " + QString(31, 'N')}
      << "close" << none;
  QTest::addRow("workstation: 30-character name is taken")
      << repeat('N', 30) + "\r\n" << QByteArray("PSRV01\r\n") << false
      << QString(30, 'N') << "P" << "SRV01" << "SRV01" << kPosto << none << ""
      << QStringList{"SRV01"};
  // The name has 60 bytes but 30 characters. The limit counts characters after decoding; counting
  // bytes would refuse this name.
  QTest::addRow("workstation: 30 UTF-8 characters of two bytes each")
      << QString(30, u'Ç').toUtf8() + "\r\n" << QByteArray("PSRV01\r\n") << false
      << QString(30, u'Ç') << "P" << "SRV01" << "SRV01" << kPosto << none << ""
      << QStringList{"SRV01"};
  // Blanks before, inside and after a name belong to it; trimming would change both the identity
  // and the server the alias names.
  QTest::addRow("blanks are kept")
      << QByteArray(" PC 01 \r\n") << QByteArray("P SRV 01 \r\n") << false
      << " PC 01 " << "P" << " SRV 01 " << " SRV 01 " << kPosto << none << ""
      << QStringList{" SRV 01 "};
  // The length 7 is given because a plain literal would end at the NUL, and the literal is split
  // because \001 would be read as one octal escape. The message writes the NUL as \x00, which
  // together with the 01 after it reads \x0001.
  QTest::addRow("NUL in the computer name is refused")
      << QByteArray("PC\0" "01\r\n", 7) << QByteArray("PSRV01\r\n") << false
      << QStringLiteral("PC") + QChar(0) + "01" << "" << "" << "" << ""
      << QStringList{"message: O nome do computador \"PC\\x0001\" em Computador.txt não pode "
                     "ser usado: tem caracteres de controlo."}
      << "close" << none;
  // The bytes C2 9B are U+009B in UTF-8, a control character outside ASCII; a check for codes
  // below 32 alone would let it through.
  QTest::addRow("C1 control in the computer name is refused")
      << QByteArray("PC01\xc2\x9b\r\n") << QByteArray("PSRV01\r\n") << false
      << QStringLiteral("PC01") + QChar(0x9b) << "" << "" << "" << ""
      << QStringList{"message: O nome do computador \"PC01\\x9b\" em Computador.txt não pode "
                     "ser usado: tem caracteres de controlo."}
      << "close" << none;
  QTest::addRow("two computer-name lines: the second wins")
      << QByteArray("PC01\r\nPC02\r\n") << QByteArray("PSRV01\r\n") << false
      << "PC02" << "P" << "SRV01" << "SRV01" << kPosto << none << "" << QStringList{"SRV01"};
  // The empty line replaces PC01 and stops the start, although a good name came first.
  QTest::addRow("empty second computer-name line")
      << QByteArray("PC01\r\n\r\n") << QByteArray("PSRV01\r\n") << false
      << "" << "" << "" << "" << "" << QStringList{"message: " + kPcName} << "close" << none;
  // The start stops at the empty line, so PC02 never becomes the computer name.
  QTest::addRow("empty first computer-name line")
      << QByteArray("\r\nPC02\r\n") << QByteArray("PSRV01\r\n") << false
      << "" << "" << "" << "" << "" << QStringList{"message: " + kPcName} << "close" << none;
  // Type lines are acted on in turn, not just the last one: the alias goes to SRV01, the observer
  // puts the marked one back, and then the alias goes to SRV02.
  QTest::addRow("two type lines: alias written twice, the second wins")
      << QByteArray("PC01\r\n") << QByteArray("PSRV01\r\nSSRV02\r\n") << false
      << "PC01" << "S" << "SRV02" << "SRV02" << kServidor << none << ""
      << QStringList{"SRV01", "SRV02"};
  // SRV01 has already been written when the empty line clears type, server and label and closes
  // the program, so that rewrite stays on the list.
  QTest::addRow("empty second type line")
      << QByteArray("PC01\r\n") << QByteArray("PSRV01\r\n\r\n") << false
      << "PC01" << "" << "" << "" << "" << QStringList{"message: " + kType} << "close"
      << QStringList{"SRV01"};
  QTest::addRow("LF line ends")
      << QByteArray("PC01\n") << QByteArray("PSRV01\n") << false
      << "PC01" << "P" << "SRV01" << "SRV01" << kPosto << none << "" << QStringList{"SRV01"};
  QTest::addRow("no line end after the last line")
      << QByteArray("PC01") << QByteArray("PSRV01") << false
      << "PC01" << "P" << "SRV01" << "SRV01" << kPosto << none << "" << QStringList{"SRV01"};
  // E3 and C9 do not form valid UTF-8 here, so the bytes are read as Latin-1 and give ã and É. The
  // next row holds the same names in UTF-8 and must give the same result.
  QTest::addRow("Latin-1 bytes")
      << QByteArray("Jo\xe3o\r\n") << QByteArray("PSERVIDOR-CAF\xc9\r\n") << false
      << u"João"_qs << "P" << u"SERVIDOR-CAFÉ"_qs << u"SERVIDOR-CAFÉ"_qs << kPosto << none << ""
      << QStringList{u"SERVIDOR-CAFÉ"_qs};
  QTest::addRow("UTF-8 bytes")
      << QByteArray("Jo\xc3\xa3o\r\n") << QByteArray("PSERVIDOR-CAF\xc3\x89\r\n") << false
      << u"João"_qs << "P" << u"SERVIDOR-CAFÉ"_qs << u"SERVIDOR-CAFÉ"_qs << kPosto << none << ""
      << QStringList{u"SERVIDOR-CAFÉ"_qs};
  // No file means no line, and so no empty line to complain about: unlike the empty-line rows
  // above, this start goes on.
  QTest::addRow("missing computer-name file: empty name, start-up goes on")
      << kAbsent << QByteArray("PSRV01\r\n") << false
      << "" << "P" << "SRV01" << "SRV01" << kPosto << none << "" << QStringList{"SRV01"};
  QTest::addRow("missing type file")
      << QByteArray("PC01\r\n") << kAbsent << false
      << "PC01" << "" << "" << "" << "" << noTypeFile("não existe") << "terminate" << none;
  // QByteArray("") is empty but not null, so this is a file without bytes and not a missing one.
  QTest::addRow("empty type file")
      << QByteArray("PC01\r\n") << QByteArray("") << false
      << "PC01" << "" << "" << "" << "" << noTypeFile("vazio") << "terminate" << none;
  QTest::addRow("server build: P and a server name, alias untouched")
      << QByteArray("PC01\r\n") << QByteArray("PSRV01\r\n") << true
      << "PC01" << "P" << "SRV01" << "SRV01" << kPosto << none << "" << none;
  // A mark anywhere but at the start of the file is a character of the line.
  QTest::addRow("byte order mark before P on a later line")
      << QByteArray("PC01\r\n") << QByteArray("PSRV01\r\n\xef\xbb\xbfPSRV02\r\n") << false
      << "PC01" << QString(QChar(0xfeff)) << "PSRV02" << "PSRV02" << "" << noTypePrompts
      << "terminate" << QStringList{"SRV01", "PSRV02"};
  // Here the mark is dropped and P is the first character. In the row above the same three bytes
  // follow a line, become U+FEFF and take the place of the type letter, which pushes P into the
  // server name.
  QTest::addRow("byte order mark at the start of the type file")
      << QByteArray("PC01\r\n") << QByteArray("\xef\xbb\xbfPSRV01\r\n") << false
      << "PC01" << "P" << "SRV01" << "SRV01" << kPosto << none << "" << QStringList{"SRV01"};
  // SRV/../SRV02 leads to SRV02, still below the data folder, so it is accepted; label and alias
  // keep the spelling of the file.
  QTest::addRow("sqlite: a server folder that stays in the data folder")
      << QByteArray("PC01\r\n") << QByteArray("PSRV/../SRV02\r\n") << false
      << "PC01" << "P" << "SRV/../SRV02" << "SRV/../SRV02" << kPosto << none << ""
      << QStringList{"SRV/../SRV02"};
  // The end-of-file mark of old editors and copy /a is no line.
  QTest::addRow("Ctrl-Z at the end of both files")
      << QByteArray("PC01\r\n\x1a") << QByteArray("PSRV01\r\n\x1a") << false
      << "PC01" << "P" << "SRV01" << "SRV01" << kPosto << none << "" << QStringList{"SRV01"};
  // Ctrl-Z is dropped also when no line end stands before it; kept, it would be a control
  // character in the name.
  QTest::addRow("Ctrl-Z right after the last line")
      << QByteArray("PC01\x1a") << QByteArray("SSRV01\x1a") << false
      << "PC01" << "S" << "SRV01" << "SRV01" << kServidor << none << "" << QStringList{"SRV01"};
  QTest::addRow("server build: two type lines, alias untouched")
      << QByteArray("PC01\r\n") << QByteArray("PSRV01\r\nSSRV02\r\n") << true
      << "PC01" << "S" << "SRV02" << "SRV02" << kServidor << none << "" << none;
  // clang-format on
}

void StationIdentityTest::readsStation() {
  QFETCH(QByteArray, computerFile);
  QFETCH(QByteArray, typeFile);
  QFETCH(bool, serverBuild);
  QFETCH(QString, computerName);
  QFETCH(QString, stationType);
  QFETCH(QString, serverName);
  QFETCH(QString, label);
  QFETCH(QString, caption);
  QFETCH(QStringList, prompts);
  QFETCH(QString, ending);
  QFETCH(QStringList, aliasWrittenTo);

  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  StartupStation station(dir.path(), serverBuild ? Variant::server() : Variant::workstation());
  station.writeStationFiles(computerFile, typeFile);
  AliasFile aliasFile(station.root.aliasFile());
  // Seeded before start-up, since the observer requires an alias QVXGERAL to be there and knows an
  // untouched one by its mark.
  aliasFile.replaceAlias(seededAlias());
  StartupSequence& startup = station.startup;
  // Bound before start-up and read after it, so it must refer to the live findings and not to a
  // copy made here.
  const StartupFindings& found = station.found();
  const RecordingPrompter& prompter = station.prompter;
  const RecordingStartupUi& ui = station.ui;

  // After each type line, see whether the alias was written again, then put
  // the marked one back so that the next line is judged by itself.
  QStringList writtenTo;
  // A failed check in this lambda returns from the lambda only: the test is marked as failed, but
  // identifyStation runs on.
  startup.setTypeLineObserver([&](const StationIdentity& now) {
    const std::optional<Alias> alias = aliasFile.find("QVXGERAL");
    QVERIFY(alias.has_value());
    if (alias->params.contains(kSeedMark)) return;
    writtenTo << alias->param("SERVER NAME");
    // The alias must already carry the server of the line just read: for PSRV01 and then SSRV02,
    // SRV01 at the first call and SRV02 at the second.
    QCOMPARE(alias->param("SERVER NAME"), now.serverName);
    QCOMPARE(alias->param("DATABASE NAME"), QStringLiteral("QVXGERAL"));
    aliasFile.replaceAlias(seededAlias());
  });

  const bool goesOn = startup.identifyStation();

  QCOMPARE(found.identity.computerName, computerName);
  QCOMPARE(found.identity.stationType, stationType);
  QCOMPARE(found.identity.serverName, serverName);
  QCOMPARE(ui.serverLabel, label);
  QCOMPARE(ui.caption, caption);
  QCOMPARE(prompter.events, prompts.replaceInStrings("@", dir.path()));
  QCOMPARE(ui.ending, ending);
  QCOMPARE(goesOn, ending.isEmpty());
  QCOMPARE(writtenTo, aliasWrittenTo);
  // The module buttons are hidden and the label emptied before anything else.
  QVERIFY(ui.events.size() >= 2);
  QCOMPARE(ui.events.at(0), QStringLiteral("showServerName: "));
  QCOMPARE(ui.events.at(1), QStringLiteral("hideModuleButtons"));
  QCOMPARE(ui.upgradeRuns, 0);
  // Nothing is opened before the station is known.
  QCOMPARE(found.connection.get(), nullptr);
}

// A server name that could not be written into the alias file as it stands,
// or that would make the sqlite engine open a database outside its data
// folder (another station's), is refused before anything is written.
void StationIdentityTest::refusesServerNamesBeforeAnythingIsWritten_data() {
  QTest::addColumn<QByteArray>("typeFile");
  QTest::addColumn<QString>("engine");
  QTest::addColumn<QString>("told");  // part of the message

  const QString control = QStringLiteral(
      "em TipoComputador.txt não pode ser usado: tem caracteres "
      "de controlo.");
  const QString outside = QStringLiteral("ficaria fora da pasta de dados");
  QTest::addRow("NUL") << QByteArray("PSRV\0X\r\n", 9) << "sqlite"
                       << "\"SRV\\x00X\" " + control;
  // Control characters are refused under all three engines; the folder rows further down concern
  // sqlite alone.
  QTest::addRow("tab") << QByteArray("PSRV\tX\r\n") << "postgresql"
                       << "\"SRV\\x09X\" " + control;
  QTest::addRow("escape") << QByteArray("PSRV\x1b[2J\r\n") << "sqlserver"
                          << "\"SRV\\x1b[2J\" " + control;
  QTest::addRow("DEL") << QByteArray("PSRV\x7f\r\n") << "sqlite"
                       << "\"SRV\\x7f\" " + control;
  QTest::addRow("C1 control in UTF-8") << QByteArray("PSRV\xc2\x85\r\n") << "sqlite"
                                       << "\"SRV\\x85\" " + control;
  QTest::addRow("sqlite: parent folders")
      << QByteArray("P../../../../other/Dados/SRV\r\n") << "sqlite"
      << "\"../../../../other/Dados/SRV\" não pode ser usado com o motor sqlite: a base de dados " +
             outside;
  QTest::addRow("sqlite: one folder up") << QByteArray("P..\r\n") << "sqlite" << outside;
  // The name . leads to the data folder itself and is refused like a path above it.
  QTest::addRow("sqlite: the data folder itself") << QByteArray("P.\r\n") << "sqlite" << outside;
  // SRV/../../X goes down one folder and up two, ending at ../X beside the data folder. Looking
  // only at how the name begins would miss it.
  QTest::addRow("sqlite: up and across") << QByteArray("PSRV/../../X\r\n") << "sqlite" << outside;
}

// Compares the alias file's bytes before and after the refused start, so even a rewrite that left
// an equal alias in other bytes would show. One message, the ending close and an empty label show
// that the stop came before the type line was acted on, unlike the refusal of a wrong type letter.
void StationIdentityTest::refusesServerNamesBeforeAnythingIsWritten() {
  QFETCH(QByteArray, typeFile);
  QFETCH(QString, engine);
  QFETCH(QString, told);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  StartupStation station(dir.path(), Variant::workstation());
  station.writeStationFiles("PC01\r\n", typeFile);
  station.writeEngine(engine);
  AliasFile aliasFile(station.root.aliasFile());
  aliasFile.replaceAlias(seededAlias());
  QFile alias(station.root.aliasFile());
  QVERIFY(alias.open(QIODevice::ReadOnly));
  const QByteArray before = alias.readAll();
  alias.close();

  QVERIFY(!station.startup.identifyStation());

  QCOMPARE(station.prompter.messages.size(), 1);
  QVERIFY2(station.prompter.messages.at(0).contains(told),
           qPrintable(station.prompter.messages.at(0)));
  QCOMPARE(station.ui.ending, QStringLiteral("close"));
  QCOMPARE(station.ui.serverLabel, QString());
  QVERIFY(alias.open(QIODevice::ReadOnly));
  QCOMPARE(alias.readAll(), before);
  QCOMPARE(station.found().connection.get(), nullptr);
}

// A Menu.ini that is there but cannot be read is told, as the defaults in its
// place could open another engine's database than the station's.
void StationIdentityTest::unreadableSettingsStopTheStart_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("reason");
  QTest::addRow("FIFO") << "fifo"
                        << "não é um ficheiro normal";
  QTest::addRow("folder") << "folder" << folderInPlaceText();
  // qt_error_string gives the system's own text for the error code, so the expected reason follows
  // the platform's wording instead of a fixed string.
  QTest::addRow("no read permission") << "unreadable" << qt_error_string(EACCES);
}

void StationIdentityTest::unreadableSettingsStopTheStart() {
  QFETCH(QString, kind);
  QFETCH(QString, reason);
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  StartupStation station(dir.path(), Variant::workstation());
  station.writeStationFiles("PC01\r\n", "PSRV01\r\n");
  AliasFile(station.root.aliasFile()).replaceAlias(seededAlias());
  const QString ini = station.root.settingsFile();
  // Declared outside the branch so that the FIFO object lives through start-up and the checks.
  std::unique_ptr<FifoInPlace> fifo;
  if (kind == QLatin1String("fifo")) {
    QS_SKIP_ON_WINDOWS("Windows keeps no FIFO in a folder");
    fifo = std::make_unique<FifoInPlace>(ini, "[Database]\nEngine=sqlite\n");
    QVERIFY(fifo->isValid());
  } else if (kind == QLatin1String("folder")) {
    // Makes a folder whose name is the settings file's own.
    QVERIFY(QDir().mkpath(ini));
  } else {
    QS_SKIP_ON_WINDOWS("Windows here lets this user read the file whatever its permissions");
    station.writeEngine(QStringLiteral("postgresql"));
    // The file has to exist before its permissions can be set. WriteOwner alone takes the right to
    // read even from its owner.
    QVERIFY(QFile::setPermissions(ini, QFileDevice::WriteOwner));
    faults::openForOthers(dir.path());
  }

  {
    // Root reads what others may not.
    std::optional<faults::OrdinaryFileAccess> ordinary;
    // The object lives only to the end of this block, so it covers identifyStation and not the
    // checks below.
    if (kind == QLatin1String("unreadable")) ordinary.emplace();
    QVERIFY(!station.startup.identifyStation());
  }

  QCOMPARE(station.prompter.messages.size(), 1);
  const QString told = station.prompter.messages.at(0);
  QVERIFY2(told.contains(QDir::toNativeSeparators(ini)) && told.contains(reason), qPrintable(told));
  QCOMPARE(station.ui.ending, QStringLiteral("close"));
  // Start-up must stop before a type line is acted on, so the alias is still the seeded one, mark
  // and OLDSRV included.
  QCOMPARE(AliasFile(station.root.aliasFile()).find("QVXGERAL"), seededAlias());
  QCOMPARE(station.found().connection.get(), nullptr);
}

QS_TEST_GUILESS_MAIN(StationIdentityTest)
#include "tst_StationIdentity.moc"
