#pragma once

#include <QStringList>

#include "alias/AliasConfig.h"

namespace qs {

// An alias shaped like the ones the menu writes, its database named after it.
inline Alias mssql(const QString& name, const QString& server = QStringLiteral("SRV01")) {
  return Alias{name,
               QStringLiteral("MSSQL"),
               {QStringLiteral("DATABASE NAME=") + name, QStringLiteral("TDS PACKET SIZE=8192"),
                QStringLiteral("SERVER NAME=") + server, QStringLiteral("USER NAME=QVX_ADM")}};
}

inline QStringList namesOf(const AliasConfig& config) {
  QStringList names;
  for (const Alias& a : config.aliases()) names << a.name;
  return names;
}

}  // namespace qs
