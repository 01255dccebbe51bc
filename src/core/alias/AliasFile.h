#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

#include "alias/AliasConfig.h"
#include "platform/Error.h"

namespace qs {

// The alias configuration file of a computer. Every change is a locked
// read-modify-save: the file is read afresh under a cross-process lock, the
// change applied, and the file replaced atomically, so two programs never lose
// each other's aliases and a crash never leaves half a file.
//
// The file is UTF-8. The lock is the file "<path>.lock" beside it; a lock left
// by a process that died is taken over, and a lock held by a live process is
// waited for (kDefaultLockTimeoutMs unless set) before the change fails with an
// alias Error.
class AliasFile {
 public:
  static constexpr int kDefaultLockTimeoutMs = 10000;
  // After this long, a lock file without a live holder is taken over even
  // when it names no process (its writer died while creating it).
  static constexpr int kEmptyLockAgeMs = 2000;

  explicit AliasFile(QString path) : path_(std::move(path)) {}
  QString path() const { return path_; }
  QString lockPath() const { return path_ + QStringLiteral(".lock"); }

  void setLockTimeoutMs(int ms) { lockTimeoutMs_ = ms; }

  // The current configuration; an absent file is an empty configuration.
  // Throws an alias Error when the file cannot be read or does not parse.
  AliasConfig read() const;
  std::optional<Alias> find(const QString& name) const;
  // Runs `change` on the configuration and saves it, all under the lock.
  // Throws an alias Error; when `change` throws, nothing is written. A change
  // that leaves the file's bytes as they are leaves the file alone: no
  // write, no disk sync, the same file with the same modification time.
  void update(const std::function<void(AliasConfig&)>& change);
  // Remove any alias of that name, add the new one, save. The new alias takes
  // the old one's place in the file, or goes at the end when there was none.
  // When the file already holds it just so, nothing is locked or written.
  void replaceAlias(const Alias& alias);
  // The same for several aliases, one after the other, in one save: the
  // file has all of them or, when one is refused or the save fails, none.
  void replaceAliases(const QVector<Alias>& aliases);

 private:
  struct Stored {
    AliasConfig config;
    std::optional<QByteArray> bytes;  // none when the file is absent
  };
  Stored readStored() const;
  void save(const QByteArray& bytes) const;

  QString path_;
  int lockTimeoutMs_ = kDefaultLockTimeoutMs;
};

}  // namespace qs
