/*
 * Splits a server name into host and port text, leaving a bad port unnoticed until portNumber
 * converts it and throws.
 */
#include "db/ServerAddress.h"

#include "db/DbError.h"

namespace qs {

ServerAddress ServerAddress::split(const QString& serverName, QStringView separators) {
  ServerAddress address{serverName, serverName, QString()};
  qsizetype at = -1;
  // The rightmost of all separators wins, whatever their order: "a:b,1433" with ",:" cuts at 3.
  for (QChar separator : separators) at = qMax(at, serverName.lastIndexOf(separator));
  if (at > 0) {
    address.host = serverName.left(at);
    address.port = serverName.mid(at + 1).trimmed();
    // Set even for "host:", whose empty port portNumber then refuses rather than answering 0.
    address.portGiven = true;
  }
  return address;
}

int ServerAddress::portNumber() const {
  if (!portGiven) return 0;
  bool ok = false;
  const int number = port.toInt(&ok);
  if (!ok || number <= 0 || number > 65535)
    throw DbError(DbError::Kind::Connection,
                  QStringLiteral("Porta inválida no nome do servidor: %1").arg(serverName));
  return number;
}

}  // namespace qs
