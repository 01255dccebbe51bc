#pragma once

#include <QTest>

// The engines every database test runs on; a row's name starts with its
// engine ("sqlite", "postgresql/second statement fails").
inline const QStringList& testEngines() {
  static const QStringList engines{QStringLiteral("sqlite"), QStringLiteral("postgresql")};
  return engines;
}

// For a _data() function with the single column "engine".
inline void addEngineRows() {
  QTest::addColumn<QString>("engine");
  for (const QString& engine : testEngines()) QTest::addRow("%s", qPrintable(engine)) << engine;
}
