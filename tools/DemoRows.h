#pragma once

#include <QString>

namespace qs {

class Connection;

// The rows of the demo station's central database: companies, three users
// with their rights and credentials, and the published module versions.
//   ANA: four companies, many modules each, the backup screen once upgraded.
//   RUI: one company.
//   EVA: her first company by name has no credentials, so the access check
//        stops the menu when she leaves the user field.
class DemoRows {
 public:
  // The update code whose published copy is missing from the share.
  static constexpr auto kUnpublishedCode = "CORTS";

  // Creates the central tables at schema "01.000" with the version row, and
  // fills them.
  static void create(Connection& connection);

  // Gives `user`'s UTILEMPR rows COPIAS 'S' and PATHCOPIAS `script`. Returns
  // false, changing nothing, while UTILEMPR has no COPIAS column.
  static bool grantBackup(Connection& connection, const QString& user, const QString& script);
};

}  // namespace qs
