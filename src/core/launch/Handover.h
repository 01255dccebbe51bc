#pragma once

#include <QString>
#include <memory>

#include "db/Record.h"
#include "launch/LaunchRequest.h"
#include "launch/LaunchResult.h"

namespace qs {

class CachedQuery;
class Connection;
class Prompter;
class Query;

// What the handover step found before it writes: Done with the company's
// EMPRESAS row as the database holds it now, the row the launch goes on with;
// Stopped when EMPRESAS has no such company (the user has been told), with no
// row; Cancelled, with the company's row, when the user did not go on with a
// working date outside the start-up year.
struct HandoverResult {
  StepResult step = StepResult::Stopped;
  Record company;
};

// The handover record: the PARAMUTIL row, one per computer and application
// key, from which a started module learns who works in which company, with
// which working date and year. It replaces the row the last launch of that key
// left on this computer.
//
// The step comes in two halves, so that what must be written before the row
// (the company's aliases) goes between them: prepare() deletes this
// computer's old rows of the module's key, finds the company and asks about
// the year; GravaParamUtil() then writes the new row.
class Handover {
 public:
  // `companies` is EMPRESAS as start-up opened it; the company is found
  // there and read again as stored.
  Handover(Connection& connection, CachedQuery& companies, QString computerName, int startupYear,
           Prompter& prompter);
  ~Handover();
  Handover(Handover&&) noexcept;

  // This computer's handover rows (cached updates through UpParamUtilSQL).
  CachedQuery& query() { return *paramUtil_; }

  // Deletes this computer's rows of `applicationKey`, each deletion applied
  // at once in its own transaction. Throws DbError; the deletions applied
  // before the error stay applied.
  void DeleteParamUtil(const QString& applicationKey);
  // Deletes the old rows of the request's module, then reads the request's
  // company from EMPRESAS as stored now and asks about a working date
  // outside the start-up year. Throws DbError.
  [[nodiscard]] HandoverResult prepare(const LaunchRequest& request);
  // After a prepare() that came to Done, with the company's row it gave (as
  // the aliases left it): writes the new row in one transaction, which
  // deletes this computer's rows of the key again, taking turns with any
  // other menu of this computer writing the same key. Throws DbError.
  void GravaParamUtil(const LaunchRequest& request, const Record& company);

  static QString missingCompanyMessage(int companyNumber);
  static QString otherYearQuestion();

 private:
  void reopen();
  // Puts EMPRESAS on company `companyNumber` as the database holds it now;
  // false when the table holds no such company.
  static bool locateAsStored(CachedQuery& companies, int companyNumber);
  // Whether row `row` of `rows` is one of this computer's rows of
  // `applicationKey`.
  bool isOldRow(const Query& rows, int row, const QString& applicationKey) const;
  // Deletes this computer's rows of `applicationKey` as the database holds
  // them now; inside the insert's transaction.
  void deleteOldRowsAgain(const QString& applicationKey);

  CachedQuery* companies_;
  QString computerName_;
  int startupYear_;
  Prompter* prompter_;
  std::unique_ptr<CachedQuery> paramUtil_;
};

}  // namespace qs
