#include "station/StationFiles.h"

#include <QStringDecoder>

#include "platform/RegularFile.h"

namespace qs {

QStringList StationFiles::readLines(const QString& path) {
  const RegularFile::Contents contents = RegularFile::read(path);
  if (contents.status != RegularFile::Status::Read) return {};
  return splitLines(contents.bytes);
}

QStringList StationFiles::splitLines(const QByteArray& bytes) {
  QStringList lines;
  // Notepad starts a UTF-8 file with a byte order mark: it belongs to the
  // file, not to its first name. Anywhere else it is a character of the line.
  static const QByteArray kByteOrderMark("\xef\xbb\xbf");
  qsizetype start = bytes.startsWith(kByteOrderMark) ? kByteOrderMark.size() : 0;
  const qsizetype size = textLength(bytes);
  while (start < size) {
    qsizetype end = bytes.indexOf('\n', start);
    if (end < 0 || end > size) end = size;
    qsizetype length = end - start;
    if (length > 0 && bytes.at(start + length - 1) == '\r') --length;
    lines << decodeLine(bytes.mid(start, length));
    start = end + 1;
  }
  return lines;
}

qsizetype StationFiles::textLength(QByteArrayView bytes) {
  // DOS ended a text file with Ctrl-Z, and copy /a still adds one: at the
  // end it is no character of the last line, and no line of its own.
  qsizetype size = bytes.size();
  while (size > 0 && bytes.at(size - 1) == '\x1a') --size;
  return size;
}

QString StationFiles::decodeLine(const QByteArray& line) {
  // Stateless: a line ending inside a multi-byte sequence is an error, not
  // bytes held back for a next call that never comes. A byte order mark is
  // kept: only splitLines knows whether it opens the file.
  QStringDecoder utf8(QStringDecoder::Utf8,
                      QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  QString text = utf8(line);
  if (!utf8.hasError()) return text;
  return QString::fromLatin1(line);
}

QString StationFiles::firstCharacters(const QString& text, int count) {
  qsizetype units = 0;
  for (int taken = 0; taken < count && units < text.size(); ++taken) {
    const bool pair = text.at(units).isHighSurrogate() && units + 1 < text.size() &&
                      text.at(units + 1).isLowSurrogate();
    units += pair ? 2 : 1;
  }
  return text.left(units);
}

}  // namespace qs

namespace qs {

std::optional<QString> StationFiles::controlsShown(const QString& text) {
  QString shown;
  bool control = false;
  for (const QChar c : text) {
    const bool isControl = c.category() == QChar::Other_Control;
    control = control || isControl;
    shown +=
        isControl ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0')) : QString(c);
  }
  if (!control) return std::nullopt;
  return shown;
}

}  // namespace qs
