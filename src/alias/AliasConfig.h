#pragma once

#include <QString>
#include <QVector>
#include <optional>

#include "alias/Alias.h"

namespace qs {

// The aliases of one alias configuration file, in memory, in file order.
// Parsing and formatting only; AliasFile does the locked read-modify-save.
class AliasConfig {
 public:
  // Throws AliasError when the text is not a valid configuration.
  static AliasConfig parse(const QString& text);
  QString format() const;

  const QVector<Alias>& aliases() const { return aliases_; }
  std::optional<Alias> find(const QString& name) const;
  // Removes the alias of that name, if any.
  void deleteAlias(const QString& name);
  // Adds an alias at the end. Throws AliasError, changing nothing, when the
  // name, driver or a parameter would break the format.
  void addAlias(const Alias& alias);

 private:
  QVector<Alias> aliases_;
};

}  // namespace qs
