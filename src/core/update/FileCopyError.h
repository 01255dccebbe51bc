#pragma once

#include <QDir>

#include "platform/Error.h"

namespace qs {

// A failure of the file copy routine. An open error names the source that
// could not be read; a create error names the destination that could not be
// written, whatever broke the copy off. The text ends with the file system's
// own reason. An in-use error names a program that Windows will not replace
// while it runs.
class FileCopyError : public Error {
 public:
  enum class Kind { Open, Create, InUse };

  FileCopyError(Kind kind, const QString& path, const QString& reason)
      : Error(Category::File, describe(kind, path, reason)),
        kind_(kind),
        path_(path),
        reason_(reason) {}

  Kind kind() const { return kind_; }
  QString path() const { return path_; }
  QString reason() const { return reason_; }

 private:
  static QString describe(Kind kind, const QString& path, const QString& reason) {
    if (kind == Kind::InUse)
      return QStringLiteral(
                 "O programa \"%1\" está a ser usado (aberto neste computador, talvez por outro "
                 "utilizador) e não pode ser actualizado agora. Feche-o e carregue de novo no "
                 "botão.")
          .arg(QDir::toNativeSeparators(path));
    const QString what = kind == Kind::Open ? QStringLiteral("Não foi possível abrir o ficheiro")
                                            : QStringLiteral("Não foi possível criar o ficheiro");
    return QStringLiteral("%1 \"%2\": %3").arg(what, QDir::toNativeSeparators(path), reason);
  }

  Kind kind_;
  QString path_;
  QString reason_;
};

}  // namespace qs
