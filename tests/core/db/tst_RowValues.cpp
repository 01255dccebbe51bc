#include <QDateTime>
#include <QTest>

#include "db/RowValues.h"

using namespace qs;

Q_DECLARE_METATYPE(QVector<QVariant>)

namespace {

// The same value as the query read it: the same type, NULL where it was,
// and a text NULL or empty as it was.
bool identical(const QVariant& a, const QVariant& b) {
  if (a.isValid() != b.isValid()) return false;
  if (!a.isValid()) return true;
  if (a.metaType() != b.metaType() || a.isNull() != b.isNull()) return false;
  if (a.metaType().id() == QMetaType::QString) {
    const QString& x = *static_cast<const QString*>(a.constData());
    const QString& y = *static_cast<const QString*>(b.constData());
    return x.isNull() == y.isNull() && x == y;
  }
  if (a.metaType().id() == QMetaType::QDateTime)
    return a.toDateTime() == b.toDateTime() &&
           a.toDateTime().timeSpec() == b.toDateTime().timeSpec();
  return a == b;
}

QString described(const QVariant& v) {
  if (!v.isValid()) return QStringLiteral("NULL");
  return QStringLiteral("%1(%2)").arg(QString::fromLatin1(v.typeName()), v.toString());
}

// Values of every kind around the one under test, so that a value that runs
// into its neighbour, or an offset past the eighth value, shows.
QVector<QVariant> neighbours() {
  return {QVariant(12),
          QVariant(QStringLiteral("Braga")),
          QVariant(),
          QVariant(2.5),
          QVariant(QStringLiteral("")),
          QVariant(qlonglong(1) << 40),
          QVariant(QStringLiteral("Guimarães")),
          QVariant(-7),
          QVariant(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 6))),
          QVariant(QStringLiteral("S")),
          QVariant(),
          QVariant(1e-9)};
}

}  // namespace

class TestRowValues : public QObject {
  Q_OBJECT

 private slots:
  void eachValueReadsBackAsGiven_data();
  void eachValueReadsBackAsGiven();
  void anEditChangesOnlyItsValue_data() { eachValueReadsBackAsGiven_data(); }
  void anEditChangesOnlyItsValue();
  void aCopyKeepsItsValuesWhenTheOtherIsEdited();
  void rowsCompareByTheirValues();
  void outOfRangeIsNullAndChangesNothing();
};

void TestRowValues::eachValueReadsBackAsGiven_data() {
  QTest::addColumn<QVariant>("value");
  const QString longText = QStringLiteral("Rua da Fábrica ").repeated(5000);  // 75,000 characters
  QTest::newRow("NULL") << QVariant();
  QTest::newRow("NULL of type text") << QVariant(QMetaType(QMetaType::QString));
  QTest::newRow("empty text") << QVariant(QStringLiteral(""));
  QTest::newRow("one character") << QVariant(QStringLiteral("N"));
  QTest::newRow("Latin-1 text") << QVariant(QStringLiteral("Vila Nova de Famalicão, Lda"));
  QTest::newRow("text beyond Latin-1") << QVariant(QStringLiteral("Łódź – 東京 \U0001F600 €"));
  QTest::newRow("long text") << QVariant(longText);
  QTest::newRow("long text beyond Latin-1") << QVariant(longText + QStringLiteral("€"));
  QTest::newRow("zero") << QVariant(0);
  QTest::newRow("negative integer") << QVariant(-1);
  QTest::newRow("smallest integer") << QVariant(std::numeric_limits<int>::min());
  QTest::newRow("largest integer") << QVariant(std::numeric_limits<int>::max());
  QTest::newRow("64-bit integer") << QVariant(qlonglong(-9000000000LL));
  QTest::newRow("double") << QVariant(25012.5);
  QTest::newRow("tiny double") << QVariant(0.1 + 0.2);
  QTest::newRow("huge double") << QVariant(-1.5e300);
  QTest::newRow("local date-time")
      << QVariant(QDateTime(QDate(2026, 12, 18), QTime(18, 59, 7, 123)));
  QTest::newRow("UTC date-time") << QVariant(
      QDateTime(QDate(1999, 2, 28), QTime(0, 0, 1), Qt::UTC));
  QTest::newRow("date-time at an offset")
      << QVariant(QDateTime(QDate(2026, 7, 1), QTime(9, 30), Qt::OffsetFromUTC, 3600));
  QTest::newRow("invalid date-time") << QVariant(QDateTime());
  QTest::newRow("boolean") << QVariant(true);
  QTest::newRow("bytes") << QVariant(QByteArray("\0\x01\xff", 3));
}

void TestRowValues::eachValueReadsBackAsGiven() {
  QFETCH(QVariant, value);
  const QVector<QVariant> around = neighbours();
  // At the first place, at either side of an offset kept in the row, last.
  for (int at : {0, 7, 8, 9, int(around.size())}) {
    QVector<QVariant> values = around;
    values.insert(at, value);
    const RowValues row(values);
    QCOMPARE(row.size(), values.size());
    for (int i = 0; i < values.size(); ++i)
      QVERIFY2(identical(row.value(i), values.at(i)),
               qPrintable(QStringLiteral("at %1, value %2 reads %3, not %4")
                              .arg(at)
                              .arg(i)
                              .arg(described(row.value(i)), described(values.at(i)))));
    const QVector<QVariant> back = row.toVector();
    QCOMPARE(back.size(), values.size());
    for (int i = 0; i < values.size(); ++i) QVERIFY(identical(back.at(i), values.at(i)));
  }
}

void TestRowValues::anEditChangesOnlyItsValue() {
  QFETCH(QVariant, value);
  const QVector<QVariant> around = neighbours();
  for (int at : {0, 8, int(around.size()) - 1}) {
    RowValues row(around);
    row.set(at, value);
    QVector<QVariant> wanted = around;
    wanted[at] = value;
    for (int i = 0; i < wanted.size(); ++i)
      QVERIFY2(identical(row.value(i), wanted.at(i)),
               qPrintable(QStringLiteral("after setting %1, value %2 reads %3, not %4")
                              .arg(at)
                              .arg(i)
                              .arg(described(row.value(i)), described(wanted.at(i)))));
  }
}

void TestRowValues::aCopyKeepsItsValuesWhenTheOtherIsEdited() {
  const RowValues fetched(neighbours());
  RowValues edited = fetched;
  edited.set(1, QStringLiteral("Porto"));
  edited.set(2, QStringLiteral(""));
  QCOMPARE(fetched.value(1).toString(), QStringLiteral("Braga"));
  QVERIFY(!fetched.value(2).isValid());
  QCOMPARE(edited.value(1).toString(), QStringLiteral("Porto"));
  QVERIFY(identical(edited.value(2), QVariant(QStringLiteral(""))));
  QVERIFY(edited != fetched);
}

void TestRowValues::rowsCompareByTheirValues() {
  const QVector<QVariant> values = neighbours();
  QVERIFY(RowValues(values) == RowValues(values));
  // A NULL and an empty text are different values.
  QVector<QVariant> emptied = values;
  emptied[2] = QStringLiteral("");
  QVERIFY(RowValues(values) != RowValues(emptied));
  QVector<QVariant> changed = values;
  changed[11] = 2e-9;
  QVERIFY(RowValues(values) != RowValues(changed));
  // Equal values of another width are equal, as QVariant compares them.
  QVector<QVariant> wider = values;
  wider[0] = qlonglong(12);
  QVERIFY(RowValues(values) == RowValues(wider));
  QVERIFY(RowValues(3) == RowValues(QVector<QVariant>(3)));
  QVERIFY(RowValues(3) != RowValues(4));
}

void TestRowValues::outOfRangeIsNullAndChangesNothing() {
  RowValues row(neighbours());
  const RowValues before = row;
  QVERIFY(!row.value(-1).isValid());
  QVERIFY(!row.value(row.size()).isValid());
  row.set(row.size(), 5);
  row.set(-1, 5);
  QVERIFY(row == before);
  QCOMPARE(RowValues().size(), 0);
  QCOMPARE(RowValues(0).toVector().size(), 0);
  QCOMPARE(RowValues(5).toVector(), QVector<QVariant>(5));
}

QTEST_GUILESS_MAIN(TestRowValues)
#include "tst_RowValues.moc"
