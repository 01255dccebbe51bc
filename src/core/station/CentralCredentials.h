#pragma once

#include <QByteArray>
#include <QString>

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
  // Where the strings came from, for the log: the variables' names or the
  // file's path, never a string.
  virtual QString source() const = 0;

  // The credential library loaded with the program.
  static const CentralCredentials& library();
};

}  // namespace qs
