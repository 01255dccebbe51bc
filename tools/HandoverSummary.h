#pragma once

#include <QString>
#include <QStringList>

#include "station/StationRoot.h"

namespace qs {

// What a demo module finds of its handover: the PARAMUTIL rows of the
// computer it runs on, read from the central database the way the menu
// reaches it (alias QVXGERAL, engine from Menu.ini, login from the credential
// library).
class HandoverSummary {
 public:
  // The station root of a module program: `--root DIR` (or --root=DIR), else
  // QUILLETSOFT_ROOT, else the folder above the "Programas" folder that holds
  // the program (the report designer lives one level deeper).
  static StationRoot rootFor(const QStringList& arguments, const QString& programFolder);

  // One line per handover row of this computer: user, company, application
  // key, year and working date; the row of `applicationKey` (the module's
  // own) first, marked "» ". The password is never part of it. Throws
  // DbError or an alias Error when the central database cannot be read.
  static QStringList read(const StationRoot& root, const QString& applicationKey);

  // The application key of the module the menu starts as `fileName` (a bare
  // file name, letter case included); empty for another file.
  static QString applicationKeyFor(const QString& fileName);
};

}  // namespace qs
