#pragma once

#include <QString>
#include <QStringList>

namespace qs {

// The alias of the central database, in every station's alias file.
inline constexpr char kCentralAliasName[] = "QVXGERAL";

// A named connection definition: driver and ordered "KEY=VALUE" parameters.
struct Alias {
  QString name;
  QString driver;
  QStringList params;  // e.g. "DATABASE NAME=QVXGERAL", in order

  // The value of a parameter ("SERVER NAME"), empty when absent.
  QString param(const QString& key) const;
  bool operator==(const Alias&) const = default;
};

}  // namespace qs
