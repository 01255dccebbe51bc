#pragma once

#include <QDate>
#include <QString>

namespace qs {

// The program-wide values of the login, shared by the main form, the launch
// of a module and the handover record. The password and the working date are
// not kept here: a launch reads them from their fields.
struct LoginState {
  QString currentUserName;       // upper case text of the user field
  int currentCompanyNumber = 0;  // EMPRESA of the current company row
  QString applicationKey;        // the module being launched
  QString updateCode;            // its name in the version tables
  // 1 when the copy step found no program or the handover step wrote no row;
  // each sets it to 0 first. Kept as the launch has always set it, but
  // nothing decides by it: each step answers its own result.
  int launchFailureFlag = 0;
  QDate startupDate;             // the date at the first activation
  int startupYear = 0;           // its year

  // What start-up clears before the company list is opened.
  void clearLogin() {
    currentUserName.clear();
    currentCompanyNumber = 0;
    applicationKey.clear();
  }
  void setStartupDate(QDate day) {
    startupDate = day;
    startupYear = day.year();
  }
};

}  // namespace qs
