#pragma once

#include <QString>
#include <QStringList>

#include "platform/Variant.h"
#include "station/StationRoot.h"

namespace qs {

// The files of a new station, as an administrator's --new-station writes
// them below the root: the computer's name, its type and the central
// database's server, a Menu.ini that names the engine and lists every other
// key, commented out at its default with what it does, and for a server
// station (or for the server build, which never writes aliases) the central
// alias. Nothing that is already there is ever overwritten.
class NewStation {
 public:
  struct Request {
    QString computerName;
    QString stationType;  // "P" or "S"
    QString serverName;
    QString engine;
  };

  NewStation(const StationRoot& root, const Variant& variant);

  // Why the request cannot be made into this station: a value start-up
  // would refuse, or a file that is there already. Empty when it can.
  QString refusal(const Request& request) const;
  // Writes the station, all of its files or, when refusal() is not empty,
  // none; returns what was written, one line each. Throws a file Error when
  // a file cannot be written (those written before it stay).
  QStringList write(const Request& request) const;

  // Menu.ini for `engine`: the engine set, every other key commented out.
  static QString settingsText(const QString& engine, const QString& computerName,
                              const QString& programName);

 private:
  bool writesAlias(const Request& request) const;
  QStringList files(const Request& request) const;

  // Copies: both are small, and a caller's temporary must not dangle here.
  StationRoot root_;
  Variant variant_;
};

}  // namespace qs
