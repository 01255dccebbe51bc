#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>

#include "alias/AliasConfig.h"

namespace qs {

// A failure of the alias configuration: a name or value that would break the
// format, a file that does not parse, a file that cannot be locked or written.
class AliasError : public std::runtime_error {
 public:
  explicit AliasError(const QString& text) : std::runtime_error(text.toStdString()) {}
};

// The alias configuration file of a computer. Every change is a locked
// read-modify-save: the file is read afresh under a cross-process lock, the
// change applied, and the file replaced atomically, so two programs never lose
// each other's aliases and a crash never leaves half a file.
class AliasFile {
 public:
  explicit AliasFile(QString path) : path_(std::move(path)) {}
  QString path() const { return path_; }

  // The current configuration; an absent file is an empty configuration.
  AliasConfig read() const;
  std::optional<Alias> find(const QString& name) const;
  // Runs `change` on the configuration and saves it, all under the lock.
  // Throws AliasError; when `change` throws, nothing is written.
  void update(const std::function<void(AliasConfig&)>& change);
  // Remove any alias of that name, add the new one, save.
  void replaceAlias(const Alias& alias);

 private:
  QString path_;
};

}  // namespace qs
