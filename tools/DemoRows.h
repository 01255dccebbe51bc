#pragma once

#include <QString>

namespace qs {

class Connection;

// The rows of the demo station's central database: the sample rows the tests
// use (three companies; ANA in all three with many modules, RUI in one, JOSE
// whose first company by name has no credentials), laid out for a database
// at schema "01.000", and every module published at one version.
class DemoRows {
 public:
  // The update code whose published copy is missing from the share.
  static constexpr auto kUnpublishedCode = "CORTS";
  // VERSAO.SERVIDOR of every module: the share inside the station root.
  static constexpr auto kShare = "Partilha/";
  // The version every module is published at.
  static constexpr auto kPublishedVersion = "1.4.2";

  // Creates the central tables at schema "01.000" with the version row, and
  // fills them.
  static void create(Connection& connection);

  // Gives the sample rows that have the backup screen COPIAS 'S' and their
  // PATHCOPIAS. Returns false, changing nothing, while UTILEMPR has no COPIAS
  // column (before the upgrade).
  static bool grantBackup(Connection& connection);
};

}  // namespace qs
