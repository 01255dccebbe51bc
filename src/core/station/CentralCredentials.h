#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qs {

// The user name and password of the central database. The programs take them
// from the credential library; a test gives its own.
class CentralCredentials {
 public:
  virtual ~CentralCredentials() = default;
  // 8-bit text as the source holds it; start-up decodes it as the station
  // files are decoded.
  virtual QByteArray userName() const = 0;
  virtual QByteArray password() const = 0;
  // Why the strings are empty, for the start-up message; empty when they are not.
  virtual QString problem() const = 0;
  // Where they were taken from, for the message of a refused login
  // ("o utilizador e a palavra-passe do ficheiro de credenciais ..."): names
  // of variables and files, never a string itself. Empty where the source
  // has no name.
  virtual QString source() const { return {}; }

  // The credential library loaded with the program.
  static const CentralCredentials& library();
  // The variables the library takes the login from (the user name, the
  // password, the credentials file), which no program but the suite's
  // modules is given.
  static QStringList variableNames();
};

}  // namespace qs
