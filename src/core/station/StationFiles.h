#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace qs {

// Reading the station's 8-bit text files (Computador.txt, TipoComputador.txt).
// They are written by hand or by installers on any system, so a line is taken
// as UTF-8 when it is valid UTF-8 and as Latin-1 otherwise; the credential
// library's strings are decoded the same way.
class StationFiles {
 public:
  // The lines of the file, decoded, nothing trimmed. CR LF or LF ends a line;
  // the line end after the last line makes no extra empty line; a UTF-8 byte
  // order mark that opens the file is dropped, and so is the end-of-file mark
  // (Ctrl-Z, 0x1A) that old editors and copies leave at its end. A missing or
  // unreadable file, or anything that is not a regular file, has no lines.
  static QStringList readLines(const QString& path);
  // The same for bytes already read.
  static QStringList splitLines(const QByteArray& bytes);
  // How many of the file's bytes are its text: all but the end-of-file
  // marks at its end.
  static qsizetype textLength(QByteArrayView bytes);
  // One line or string, UTF-8 when valid, else Latin-1; every character kept.
  static QString decodeLine(const QByteArray& line);
  // The first `count` characters of `text`, counting characters, not UTF-16
  // units, so a character outside the BMP is never cut in half.
  static QString firstCharacters(const QString& text, int count);
  // `text` with every control character (C0, DEL and C1) written as \xNN,
  // for a message that refuses it; nothing when it holds none.
  static std::optional<QString> controlsShown(const QString& text);
};

}  // namespace qs
