#include "launch/Handover.h"

#include "db/CachedQuery.h"
#include "db/Statement.h"
#include "log/LogCategories.h"
#include "modules/ModuleCatalogue.h"
#include "platform/Prompter.h"
#include "schema/CentralQueries.h"
#include "schema/CentralTables.h"

namespace qs {

namespace {
const QString kCompName = QStringLiteral("COMP_NAME");
const QString kAplicacao = QStringLiteral("APLICACAO");
const QString kEmpNro = QStringLiteral("EMPNRO");
}  // namespace

Handover::Handover(Connection& connection, CachedQuery& companies, QString computerName,
                   int startupYear, Prompter& prompter)
    : companies_(&companies),
      computerName_(std::move(computerName)),
      startupYear_(startupYear),
      prompter_(&prompter),
      paramUtil_(std::make_unique<CachedQuery>(connection,
                                               QString::fromLatin1(central::kParamutilSelect),
                                               central::paramutil(), central::paramutilUpdates())) {
  // A PARAMUTIL short of a column stops the launch at once, by name.
  paramUtil_->requireColumns(central::paramutil().columnNames());
}

Handover::~Handover() = default;
Handover::Handover(Handover&&) noexcept = default;

QString Handover::missingCompanyMessage(int companyNumber) {
  return QStringLiteral("Empresa Inexistente : ") + QString::number(companyNumber);
}

QString Handover::otherYearQuestion() {
  return QStringLiteral("ANO SELECCIONADO <> DO ANO ACTUAL !!! Continuar ?");
}

void Handover::reopen() {
  paramUtil_->close();
  paramUtil_->setParam(QStringLiteral("XCompStr"), computerName_);
  paramUtil_->open();
}

bool Handover::isOldRow(const Query& rows, int row, const QString& applicationKey) const {
  // The server may compare without letter case; these rows must match exactly.
  return rows.value(row, kAplicacao).toString() == applicationKey &&
         rows.value(row, kCompName).toString() == computerName_;
}

void Handover::deleteOldRowsAgain(const QString& applicationKey) {
  Connection& connection = paramUtil_->connection();
  Query rows(connection, QString::fromLatin1(central::kParamutilSelect), &central::paramutil());
  rows.setParam(QStringLiteral("XCompStr"), computerName_);
  rows.open();
  const QString deleteSql = paramUtil_->updateSql().deleteSql;
  const QStringList parameters = Statement::parameterNamesOf(deleteSql);
  for (int row = 0; row < rows.rowCount(); ++row) {
    if (!isOldRow(rows, row, applicationKey)) continue;
    Params old;
    for (const QString& parameter : parameters)
      old.insert(parameter, rows.value(row, parameter.mid(4)));  // OLD_ and the column
    connection.execute(deleteSql, old);
  }
}

void Handover::DeleteParamUtil(const QString& applicationKey) {
  // Read once: the rows left stay in the query, where the new row is added.
  reopen();
  paramUtil_->first();
  while (paramUtil_->hasCurrentRow()) {
    if (isOldRow(*paramUtil_, paramUtil_->currentRow(), applicationKey)) {
      paramUtil_->deleteCurrent();  // the next row becomes current
      paramUtil_->applyUpdates();
      continue;
    }
    if (!paramUtil_->next()) break;
  }
}

// EMPRESAS was read at start-up, and other programs and stations change it
// meanwhile: the company's row is read again, so that the handover and the
// aliases take its servers and databases as they are now. A company added
// since start-up is found by reading the whole table again.
bool Handover::locateAsStored(CachedQuery& companies, int companyNumber) {
  if (companies.locate({kEmpNro}, {companyNumber}) && companies.refreshCurrent()) return true;
  companies.open();
  return companies.locate({kEmpNro}, {companyNumber});
}

HandoverResult Handover::prepare(const LaunchRequest& request) {
  DeleteParamUtil(request.module.applicationKey);

  const int companyNumber = request.companyNumber();
  if (!locateAsStored(*companies_, companyNumber)) {
    qCWarning(lcLaunch).noquote() << "não iniciado: empresa" << companyNumber << "inexistente";
    prompter_->beep();
    prompter_->message(missingCompanyMessage(companyNumber));
    paramUtil_->close();
    return {StepResult::Stopped, {}};
  }
  // The row as read now goes on to the next steps; EMPRESAS is not asked
  // again where it stands.
  const Record company = companies_->currentRecord();

  const QDate day = request.fields.workingDate;
  if (day.year() != startupYear_ && !prompter_->question(otherYearQuestion())) {
    qCWarning(lcLaunch).noquote() << "não iniciado: o ano" << day.year() << "não foi confirmado";
    paramUtil_->close();
    return {StepResult::Cancelled, company};
  }
  return {StepResult::Done, company};
}

void Handover::GravaParamUtil(const LaunchRequest& request, const Record& company) {
  const QString& key = request.module.applicationKey;
  const QDate day = request.fields.workingDate;
  const int companyNumber = company.integer(kEmpNro);
  paramUtil_->append();
  paramUtil_->setField(kCompName, computerName_);
  paramUtil_->setField(QStringLiteral("UTIL"), request.fields.user);
  paramUtil_->setField(kEmpNro, companyNumber);
  paramUtil_->setField(kAplicacao, key);
  paramUtil_->setField(QStringLiteral("ANO"), QString::number(day.year()).left(4));
  // The date as the field holds it, at the start of that day; never through
  // a text form that might drop the century.
  paramUtil_->setField(QStringLiteral("DATA"), QDateTime(day, QTime(0, 0)));
  paramUtil_->setField(QStringLiteral("PASSWOR"), request.fields.password);
  // Another menu of this computer may have written its row for this key
  // since the deletions (two launches at once): the rows are deleted again
  // in the insert's transaction, which takes turns with every other one of
  // this computer and key, so that one row is left.
  paramUtil_->applyUpdatesInTurn(QStringLiteral("PARAMUTIL|%1|%2").arg(computerName_, key),
                                 [this, &key] {
                                   deleteOldRowsAgain(key);
                                   return true;
                                 });
  paramUtil_->close();
  // Never the password the row holds.
  qCInfo(lcLaunch).noquote() << QStringLiteral(
                                    "linha de passagem gravada: computador %1, utilizador %2, "
                                    "empresa %3, aplicação %4, ano %5")
                                    .arg(computerName_, request.fields.user,
                                         QString::number(companyNumber), key,
                                         QString::number(day.year()));
}

}  // namespace qs
