#include "alias/AliasFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStringDecoder>

#include "platform/RegularFile.h"
#include "platform/SharedFolder.h"

namespace qs {

namespace {

// QLockFile gives only a kind of failure. The system's reason comes from
// doing what it could not: creating the lock file and writing a line to it
// (on a full disk the entry may be made and the write then fail). What the
// probe makes is removed at once.
QString lockCreateReason(const QString& lockPath) {
  QFile probe(lockPath);
  if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
    return probe.errorString();
  const QByteArray line = QByteArray::number(QCoreApplication::applicationPid()) + '\n';
  const bool written = probe.write(line) == line.size();
  const QString reason = written ? QString() : probe.errorString();
  probe.close();
  probe.remove();
  return reason;
}

QString lockFailure(const QLockFile& lock, const QString& path) {
  if (lock.error() == QLockFile::LockFailedError)
    return QStringLiteral(
               "O ficheiro de aliases %1 está a ser alterado por outro programa; "
               "tente de novo.")
        .arg(QDir::toNativeSeparators(path));
  const QString lockPath = QDir::toNativeSeparators(path + QStringLiteral(".lock"));
  const QString reason = lockCreateReason(lockPath);
  if (reason.isEmpty())
    return QStringLiteral("Não foi possível criar o bloqueio %1 do ficheiro de aliases.")
        .arg(lockPath);
  return QStringLiteral("Não foi possível criar o bloqueio %1 do ficheiro de aliases: %2")
      .arg(lockPath, reason);
}

}  // namespace

AliasConfig AliasFile::read() const { return readStored().config; }

AliasFile::Stored AliasFile::readStored() const {
  const RegularFile::Contents contents = RegularFile::read(path_);
  if (contents.status == RegularFile::Status::Missing) return {};
  if (contents.status == RegularFile::Status::Failed)
    throw Error(Error::Category::Alias,
                QStringLiteral("Não foi possível ler o ficheiro de aliases %1: %2")
                    .arg(QDir::toNativeSeparators(path_), contents.error));
  const QByteArray& bytes = contents.bytes;
  QStringDecoder decoder(QStringDecoder::Utf8);
  const QString text = decoder(bytes);
  if (decoder.hasError())
    throw Error(Error::Category::Alias,
                QStringLiteral("O ficheiro de aliases %1 não é válido: o texto não é UTF-8.")
                    .arg(QDir::toNativeSeparators(path_)));
  try {
    return {AliasConfig::parse(text), bytes};
  } catch (const Error& e) {
    if (e.category() != Error::Category::Alias) throw;
    throw Error(Error::Category::Alias, QStringLiteral("O ficheiro de aliases %1 não é válido. %2")
                                            .arg(QDir::toNativeSeparators(path_), e.text()));
  }
}

std::optional<Alias> AliasFile::find(const QString& name) const { return read().find(name); }

void AliasFile::update(const std::function<void(AliasConfig&)>& change) {
  QLockFile lock(lockPath());
  // A holder that is alive keeps a native lock on the lock file, so Qt never
  // removes its lock however old. What the age does decide is a lock file
  // left empty by a program killed between creating it and writing its
  // process id: that one is taken over once it is this old, well within the
  // wait, instead of Qt's default of 30 s.
  lock.setStaleLockTime(kEmptyLockAgeMs);
  if (!lock.tryLock(lockTimeoutMs_)) throw Error(Error::Category::Alias, lockFailure(lock, path_));
  // Another user of the computer may have to take over a lock this program
  // leaves behind.
  SharedFolder::shareWithGroup(lockPath());
  Stored stored = readStored();
  change(stored.config);
  const QByteArray bytes = stored.config.format().toUtf8();
  if (bytes != stored.bytes) save(bytes);
}

void AliasFile::replaceAlias(const Alias& alias) { replaceAliases({alias}); }

void AliasFile::replaceAliases(const QVector<Alias>& aliases) {
  // Refuse a bad alias before touching the lock or the file.
  for (const Alias& alias : aliases) AliasConfig::validate(alias);
  const auto replaceAll = [&aliases](AliasConfig& config) {
    for (const Alias& alias : aliases) config.replaceAlias(alias);
  };
  // A file that already holds the aliases as they would be written needs no
  // change, so no lock either. A save replaces the file whole, so this read
  // sees one whole version of it, as a read under the lock would.
  Stored stored = readStored();
  replaceAll(stored.config);
  if (stored.bytes == stored.config.format().toUtf8()) return;
  update(replaceAll);
}

void AliasFile::save(const QByteArray& bytes) const {
  const QString error = RegularFile::save(path_, bytes);
  if (!error.isEmpty())
    throw Error(Error::Category::Alias,
                QStringLiteral(
                    "Não foi possível gravar o ficheiro de aliases %1, que ficou como estava: %2")
                    .arg(QDir::toNativeSeparators(path_), error));
}

}  // namespace qs
