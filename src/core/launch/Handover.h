#pragma once

#include <memory>

#include "launch/LaunchFields.h"
#include "launch/LaunchResult.h"

namespace qs {

class CachedQuery;
class CompanyAliases;
class LoginSequence;
class Prompter;
class Query;

// The handover record: the PARAMUTIL row, one per computer and application
// key, from which a started module learns who works in which company, with
// which working date and year. It replaces the row the last launch of that key
// left on this computer.
class Handover {
 public:
  Handover(LoginSequence& login, QString computerName, CompanyAliases& aliases, Prompter& prompter);
  ~Handover();

  // This computer's handover rows (cached updates through UpParamUtilSQL).
  CachedQuery& query() { return *paramUtil_; }

  // Deletes this computer's rows of the current application key, each
  // deletion applied at once in its own transaction. Throws DbError; the
  // deletions applied before the error stay applied.
  void DeleteParamUtil();
  // The handover step of a launch: deletes the old rows, finds the company of
  // the company list's current row in EMPRESAS (which stays on it), asks
  // about a working date outside the start-up year, re-creates the company's
  // aliases (all checked first, then saved at once), then writes the new row
  // in one transaction (which deletes this computer's rows of the key again,
  // taking turns with any other menu of this computer writing the same key).
  // A refused alias writes neither. Done once the row is written;
  // Stopped when the company is missing (the user has been told), Cancelled
  // when the user did not go on. Leaves the launch failure flag at 1 when
  // not Done, else at 0. Throws DbError or an alias Error.
  [[nodiscard]] StepResult GravaParamUtil(const LaunchFields& fields);

  static QString missingCompanyMessage(int companyNumber);
  static QString otherYearQuestion();

 private:
  void reopen();
  // Puts EMPRESAS on company `companyNumber` as the database holds it now;
  // false when the table holds no such company.
  static bool locateAsStored(CachedQuery& companies, int companyNumber);
  // Whether row `row` of `rows` is one of this computer's rows of the
  // current application key.
  bool isOldRow(const Query& rows, int row) const;
  // Deletes this computer's rows of the current key as the database holds
  // them now; inside the insert's transaction.
  void deleteOldRowsAgain();

  LoginSequence& login_;
  QString computerName_;
  CompanyAliases& aliases_;
  Prompter& prompter_;
  std::unique_ptr<CachedQuery> paramUtil_;
};

}  // namespace qs
