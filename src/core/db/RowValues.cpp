#include "db/RowValues.h"

#include <QDataStream>
#include <QDateTime>
#include <QIODevice>
#include <cstring>

namespace qs {
namespace {

// The layout: the count (4 bytes), then the offset of every kStride-th value
// (4 bytes each), then the values one after the other, each a tag byte and
// what the tag says follows.
constexpr int kStride = 8;

enum Tag : char {
  kNull,        // nothing follows
  kEmptyText,   // nothing follows
  kLatin1Text,  // length, then a byte per character
  kUtf16Text,   // length, then two bytes per character
  kInt32,       // 4 bytes
  kInt64,       // 8 bytes
  kDouble,      // 8 bytes
  kDateTime,    // milliseconds since the epoch (8 bytes), then local (0) or UTC (1)
  kOther,       // length, then QDataStream's bytes of the QVariant
};

template <typename T>
void append(QByteArray& bytes, T value) {
  bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <typename T>
T read(const char* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

void appendLength(QByteArray& bytes, quint32 length) {
  while (length >= 0x80) {
    bytes.append(char(length | 0x80));
    length >>= 7;
  }
  bytes.append(char(length));
}

quint32 readLength(const char*& at) {
  quint32 length = 0;
  for (int shift = 0;; shift += 7) {
    const auto byte = quint8(*at++);
    length |= quint32(byte & 0x7f) << shift;
    if (!(byte & 0x80)) return length;
  }
}

bool isLatin1(const QString& text) {
  for (const QChar c : text)
    if (c.unicode() > 0xff) return false;
  return true;
}

void appendOther(QByteArray& bytes, const QVariant& value) {
  QByteArray streamed;
  QDataStream out(&streamed, QIODevice::WriteOnly);
  out << value;
  bytes.append(kOther);
  appendLength(bytes, quint32(streamed.size()));
  bytes.append(streamed);
}

void appendValue(QByteArray& bytes, const QVariant& value) {
  if (!value.isValid()) {
    bytes.append(kNull);
    return;
  }
  switch (value.metaType().id()) {
    case QMetaType::QString: {
      const auto& text = *static_cast<const QString*>(value.constData());
      if (text.isNull()) break;  // a NULL of type text stays one
      if (text.isEmpty()) {
        bytes.append(kEmptyText);
      } else if (isLatin1(text)) {
        bytes.append(kLatin1Text);
        appendLength(bytes, quint32(text.size()));
        const qsizetype at = bytes.size();
        bytes.resize(at + text.size());
        char* out = bytes.data() + at;
        for (const QChar c : text) *out++ = char(c.unicode());
      } else {
        bytes.append(kUtf16Text);
        appendLength(bytes, quint32(text.size()));
        bytes.append(reinterpret_cast<const char*>(text.constData()),
                     text.size() * qsizetype(sizeof(QChar)));
      }
      return;
    }
    case QMetaType::Int:
      bytes.append(kInt32);
      append(bytes, qint32(*static_cast<const int*>(value.constData())));
      return;
    case QMetaType::LongLong:
      bytes.append(kInt64);
      append(bytes, qint64(*static_cast<const qlonglong*>(value.constData())));
      return;
    case QMetaType::Double:
      bytes.append(kDouble);
      append(bytes, *static_cast<const double*>(value.constData()));
      return;
    case QMetaType::QDateTime: {
      const auto& dt = *static_cast<const QDateTime*>(value.constData());
      // The instant itself, so that an hour a clock change repeats reads back
      // as the one it was; other zones go through QDataStream.
      if (!dt.isValid() || (dt.timeSpec() != Qt::LocalTime && dt.timeSpec() != Qt::UTC)) break;
      bytes.append(kDateTime);
      append(bytes, qint64(dt.toMSecsSinceEpoch()));
      append(bytes, qint8(dt.timeSpec() == Qt::UTC ? 1 : 0));
      return;
    }
    default:
      break;
  }
  appendOther(bytes, value);
}

// The value at `at`, and `at` moved past it.
QVariant readValue(const char*& at) {
  switch (Tag(*at++)) {
    case kNull:
      return {};
    case kEmptyText:
      return QVariant(QStringLiteral(""));  // empty, not NULL
    case kLatin1Text: {
      const quint32 length = readLength(at);
      const char* text = at;
      at += length;
      return QVariant(QString::fromLatin1(text, qsizetype(length)));
    }
    case kUtf16Text: {
      const quint32 length = readLength(at);
      QString text(qsizetype(length), Qt::Uninitialized);
      std::memcpy(text.data(), at, length * sizeof(QChar));
      at += length * sizeof(QChar);
      return QVariant(text);
    }
    case kInt32: {
      const auto n = read<qint32>(at);
      at += sizeof n;
      return QVariant(int(n));
    }
    case kInt64: {
      const auto n = read<qint64>(at);
      at += sizeof n;
      return QVariant(qlonglong(n));
    }
    case kDouble: {
      const auto d = read<double>(at);
      at += sizeof d;
      return QVariant(d);
    }
    case kDateTime: {
      const auto ms = read<qint64>(at);
      const bool utc = read<qint8>(at + 8) != 0;
      at += 9;
      return QVariant(utc ? QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC)
                          : QDateTime::fromMSecsSinceEpoch(ms));
    }
    case kOther: {
      const quint32 length = readLength(at);
      QDataStream in(QByteArray::fromRawData(at, qsizetype(length)));
      at += length;
      QVariant value;
      in >> value;
      return value;
    }
  }
  Q_UNREACHABLE();
  return {};
}

// Moves `at` past the value there without reading it.
void skipValue(const char*& at) {
  switch (Tag(*at++)) {
    case kNull:
    case kEmptyText:
      return;
    case kLatin1Text:
    case kOther:
      at += readLength(at);
      return;
    case kUtf16Text:
      at += readLength(at) * sizeof(QChar);
      return;
    case kInt32:
      at += 4;
      return;
    case kInt64:
    case kDouble:
      at += 8;
      return;
    case kDateTime:
      at += 9;
      return;
  }
}

QByteArray packed(const QVariant* values, int count) {
  const int checkpoints = (count + kStride - 1) / kStride;
  const qsizetype header = qsizetype(sizeof(quint32)) * (1 + checkpoints);
  QByteArray bytes;
  bytes.reserve(header + 4 * count);
  bytes.resize(header);
  std::memcpy(bytes.data(), &count, sizeof(quint32));
  for (int i = 0; i < count; ++i) {
    if (i % kStride == 0) {
      const auto offset = quint32(bytes.size());
      std::memcpy(bytes.data() + sizeof(quint32) * (1 + i / kStride), &offset, sizeof offset);
    }
    appendValue(bytes, values[i]);
  }
  bytes.squeeze();
  return bytes;
}

}  // namespace

RowValues::RowValues(int count) {
  const QVector<QVariant> nulls(count);
  bytes_ = packed(nulls.constData(), count);
}

RowValues::RowValues(const QVariant* values, int count) : bytes_(packed(values, count)) {}

int RowValues::size() const {
  return bytes_.isEmpty() ? 0 : int(read<quint32>(bytes_.constData()));
}

qsizetype RowValues::offsetOf(int index) const {
  const char* data = bytes_.constData();
  qsizetype offset = read<quint32>(data + sizeof(quint32) * (1 + index / kStride));
  const char* at = data + offset;
  for (int i = index - index % kStride; i < index; ++i) skipValue(at);
  return at - data;
}

QVariant RowValues::value(int index) const {
  if (index < 0 || index >= size()) return {};
  const char* at = bytes_.constData() + offsetOf(index);
  return readValue(at);
}

void RowValues::set(int index, const QVariant& value) {
  if (index < 0 || index >= size()) return;
  QVector<QVariant> values = toVector();
  values[index] = value;
  bytes_ = packed(values.constData(), int(values.size()));
}

QVector<QVariant> RowValues::toVector() const {
  const int count = size();
  QVector<QVariant> values;
  values.reserve(count);
  if (count == 0) return values;
  const char* at = bytes_.constData() + offsetOf(0);
  for (int i = 0; i < count; ++i) values << readValue(at);
  return values;
}

bool RowValues::operator==(const RowValues& other) const {
  // The same bytes are the same values; other bytes may still hold equal
  // values (an integer of another width), as QVariant compares them.
  return bytes_ == other.bytes_ || toVector() == other.toVector();
}

}  // namespace qs
