/*
 * Puts the functions of the credential library behind the CentralCredentials interface, asking the
 * library anew at each call.
 */
#include "station/CentralCredentials.h"

#include "QuilletSoft.h"

namespace qs {

namespace {

class LibraryCredentials : public CentralCredentials {
 public:
  QByteArray userName() const override { return QByteArray(QuilletSoftUserName()); }
  QByteArray password() const override { return QByteArray(QuilletSoftPassword()); }
  QString problem() const override { return QString::fromUtf8(QuilletSoftCredentialsProblem()); }
  QString source() const override { return QString::fromUtf8(QuilletSoftCredentialsSource()); }
};

}  // namespace

QStringList CentralCredentials::variableNames() {
  return {QStringLiteral(QUILLETSOFT_USER_VARIABLE), QStringLiteral(QUILLETSOFT_PASSWORD_VARIABLE),
          QStringLiteral(QUILLETSOFT_FILE_VARIABLE)};
}

const CentralCredentials& CentralCredentials::library() {
  // Built at the first call and kept until the program ends, so callers may hold on to the
  // reference.
  static const LibraryCredentials credentials;
  return credentials;
}

}  // namespace qs
