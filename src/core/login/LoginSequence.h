#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "login/CompanyLayout.h"
#include "login/LoginState.h"

namespace qs {

class CachedQuery;
class Connection;
class Prompter;
class Query;

// The login on the central connection: the company list of the user (query
// UTILEMPR), the table of companies (EMPRESAS) and the access check on
// UTILPASSWORD. Every statement is bound; the user name never becomes SQL.
class LoginSequence {
 public:
  LoginSequence(Connection& connection, LoginState& state, bool serverBuild);
  ~LoginSequence();

  Query& companyList() { return *companyList_; }
  CachedQuery& companies() { return *companies_; }
  LoginState& state() { return state_; }

  // Start-up's last steps: clears the current user name, opens the company
  // list for the empty name and opens EMPRESAS. Throws DbError.
  void openForLogin();
  // Entering the user field: the list shows no rows until it is left again.
  void closeCompanyList();
  // Leaving the user field: the current user name becomes `userField` in
  // upper case and the list is opened for it, its first row current.
  void openCompanyListFor(const QString& userField);
  // The same without waiting for the rows: the list fills between events
  // (Query::fill), the user name taken at once. A fill under way for an
  // earlier name is given up.
  void fillCompanyListFor(const QString& userField);

  // The company change. Nothing (nullopt) while the current user name is
  // empty; otherwise the user name is taken again from the field and the
  // current company number and the buttons from the list's current row.
  std::optional<CompanyLayout> companyChange(const QString& userField);

  // Whether the current user may work in the current company: a UTILPASSWORD
  // row with exactly that UTIL and EMPRESA and a BDUSERNAME. Passes without a
  // user or company. On failure beeps and shows the message; the caller ends
  // the program. Throws DbError.
  bool checkAccess(Prompter& prompter);

  static QString accessDeniedMessage();

 private:
  Connection& connection_;
  LoginState& state_;
  std::unique_ptr<Query> companyList_;
  std::unique_ptr<CachedQuery> companies_;

  void logCompanyCount();
};

}  // namespace qs
