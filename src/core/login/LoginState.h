#pragma once

#include <QDate>
#include <QString>

namespace qs {

// The program-wide values of the login, kept by the session for the main
// form and the company list. The password and the working date are not kept
// here, nor anything of a launch: a click reads the fields and the company's
// row then and hands them to the launch as values.
struct LoginState {
  QString currentUserName;       // upper case text of the user field
  int currentCompanyNumber = 0;  // EMPRESA of the current company row
  QDate startupDate;             // the date at the first activation
  int startupYear = 0;           // its year

  void setStartupDate(QDate day) {
    startupDate = day;
    startupYear = day.year();
  }
};

}  // namespace qs
