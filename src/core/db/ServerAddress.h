#pragma once

#include <QString>
#include <QStringView>

namespace qs {

// The host and the port of a server name as the settings write it: "host",
// or the port after the last separator ("host:5432"; SQL Server also takes
// "host,1433"). A separator in the first place is part of the host.
struct ServerAddress {
  QString serverName;  // as given
  QString host;        // the whole name when it gives no port
  QString port;        // the text after the separator, spaces trimmed
  bool portGiven = false;

  static ServerAddress split(const QString& serverName, QStringView separators);
  // The port given, checked: throws DbError (Connection) naming the server
  // when it is not a number from 1 to 65535. 0 when the name gives none.
  int portNumber() const;
};

}  // namespace qs
