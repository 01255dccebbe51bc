#pragma once

#include <QByteArray>
#include <QVariant>
#include <QVector>

namespace qs {

// The values of one row of a query, kept in one block of bytes instead of a
// QVariant (32 bytes and, for a text, a block of its own) per value: EMPRESAS
// or a company list takes about a sixth of the memory (bench_empresas_memory)
// and each row is allocated and freed in one piece. A value reads back as it was
// given: NULL, a text (empty and NULL apart), an integer (32 or 64 bits), a floating-point
// number or a date-time as such, anything else through QDataStream. Copies
// share the bytes until one is changed.
class RowValues {
 public:
  RowValues() = default;
  // `count` values, every one NULL.
  explicit RowValues(int count);
  RowValues(const QVariant* values, int count);
  explicit RowValues(const QVector<QVariant>& values)
      : RowValues(values.constData(), int(values.size())) {}

  int size() const;
  // Value `index`; NULL out of range.
  QVariant value(int index) const;
  QVariant at(int index) const { return value(index); }
  // Replaces value `index` (rare: an edit); out of range does nothing.
  void set(int index, const QVariant& value);
  QVector<QVariant> toVector() const;

  // Equal when every value is, as QVariant compares them.
  bool operator==(const RowValues& other) const;
  bool operator!=(const RowValues& other) const { return !(*this == other); }

  // The bytes held, for what a row costs.
  qsizetype byteSize() const { return bytes_.size(); }

 private:
  // Where value `index` starts in bytes_.
  qsizetype offsetOf(int index) const;

  QByteArray bytes_;
};

}  // namespace qs
