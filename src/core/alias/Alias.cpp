/*
 * Finds a parameter by its case-sensitive "KEY=" prefix; the first matching line wins.
 */
#include "alias/Alias.h"

namespace qs {

QString Alias::param(const QString& key) const {
  const QString prefix = key + QLatin1Char('=');
  for (const QString& line : params)
    if (line.startsWith(prefix)) return line.mid(prefix.size());
  return {};
}

}  // namespace qs
