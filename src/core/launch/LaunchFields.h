#pragma once

#include <QDate>
#include <QString>

namespace qs {

// What the login fields hold at the moment of a module click: the launch
// reads them then, they are not kept.
struct LaunchFields {
  QString user;       // Edit_Utilizador, upper case
  QString password;   // Edit_Password, as typed
  QDate workingDate;  // Edit_Data
};

}  // namespace qs
