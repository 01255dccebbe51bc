#pragma once

#include <QString>
#include <QVector>
#include <optional>

#include "alias/Alias.h"
#include "platform/Error.h"

namespace qs {

// The aliases of one alias configuration file, in memory, in file order.
// Parsing and formatting only; AliasFile does the locked read-modify-save.
//
// The text is one section per alias: "[NAME]", then "DRIVER=...", then one
// "KEY=VALUE" line per parameter, in order; a blank line between sections.
// Every line ends in LF (CR LF is read too). Names are compared exactly.
class AliasConfig {
 public:
  // Throws an alias Error when the text is not a valid configuration.
  static AliasConfig parse(const QString& text);
  QString format() const;
  // One alias as the file writes it, each line after `indent`, for a
  // message or a report that shows it.
  static QStringList linesOf(const Alias& alias, const QString& indent);

  const QVector<Alias>& aliases() const { return aliases_; }
  std::optional<Alias> find(const QString& name) const;
  // Removes the alias of that name, if any.
  void deleteAlias(const QString& name);
  // Adds an alias at the end. Throws an alias Error, changing nothing, when the
  // name, driver or a parameter would break the format.
  void addAlias(const Alias& alias);
  // Replaces the alias of the same name where it stands, or adds it at the
  // end when there is none, so the other aliases keep their order. Throws
  // an alias Error, changing nothing, as addAlias does.
  void replaceAlias(const Alias& alias);

  // Throws an alias Error naming the offending text when the alias cannot be
  // written in the format.
  static void validate(const Alias& alias);

 private:
  int indexOf(const QString& name) const;

  QVector<Alias> aliases_;
};

}  // namespace qs
