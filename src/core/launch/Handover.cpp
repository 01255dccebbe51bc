#include "launch/Handover.h"

#include "alias/CompanyAliases.h"
#include "db/CachedQuery.h"
#include "db/Statement.h"
#include "log/LogCategories.h"
#include "login/LoginSequence.h"
#include "platform/Prompter.h"
#include "schema/CentralQueries.h"
#include "schema/CentralTables.h"

namespace qs {

namespace {
const QString kCompName = QStringLiteral("COMP_NAME");
const QString kAplicacao = QStringLiteral("APLICACAO");
const QString kEmpNro = QStringLiteral("EMPNRO");
}  // namespace

Handover::Handover(LoginSequence& login, QString computerName, CompanyAliases& aliases,
                   Prompter& prompter)
    : login_(login),
      computerName_(std::move(computerName)),
      aliases_(aliases),
      prompter_(prompter),
      paramUtil_(std::make_unique<CachedQuery>(login.companies().connection(),
                                               QString::fromLatin1(central::kParamutilSelect),
                                               central::paramutil(), central::paramutilUpdates())) {
  // A PARAMUTIL short of a column stops the launch at once, by name.
  paramUtil_->requireColumns(central::paramutil().columnNames());
}

Handover::~Handover() = default;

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

bool Handover::isOldRow(const Query& rows, int row) const {
  // The server may compare without letter case; these rows must match exactly.
  return rows.value(row, kAplicacao).toString() == login_.state().applicationKey &&
         rows.value(row, kCompName).toString() == computerName_;
}

void Handover::deleteOldRowsAgain() {
  Connection& connection = paramUtil_->connection();
  Query rows(connection, QString::fromLatin1(central::kParamutilSelect), &central::paramutil());
  rows.setParam(QStringLiteral("XCompStr"), computerName_);
  rows.open();
  const QString deleteSql = paramUtil_->updateSql().deleteSql;
  const QStringList parameters = Statement::parameterNamesOf(deleteSql);
  for (int row = 0; row < rows.rowCount(); ++row) {
    if (!isOldRow(rows, row)) continue;
    Params old;
    for (const QString& parameter : parameters)
      old.insert(parameter, rows.value(row, parameter.mid(4)));  // OLD_ and the column
    connection.execute(deleteSql, old);
  }
}

void Handover::DeleteParamUtil() {
  reopen();
  paramUtil_->first();
  while (paramUtil_->hasCurrentRow()) {
    if (isOldRow(*paramUtil_, paramUtil_->currentRow())) {
      paramUtil_->deleteCurrent();  // the next row becomes current
      paramUtil_->applyUpdates();
      continue;
    }
    if (!paramUtil_->next()) break;
  }
  reopen();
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

StepResult Handover::GravaParamUtil(const LaunchFields& fields) {
  LoginState& state = login_.state();
  DeleteParamUtil();
  state.launchFailureFlag = 0;
  reopen();

  const int companyNumber = login_.companyList().integer(QStringLiteral("EMPRESA"));
  CachedQuery& companies = login_.companies();
  if (!locateAsStored(companies, companyNumber)) {
    qCWarning(lcLaunch).noquote() << "não iniciado: empresa" << companyNumber << "inexistente";
    prompter_.beep();
    prompter_.message(missingCompanyMessage(companyNumber));
    paramUtil_->close();
    state.launchFailureFlag = 1;
    return StepResult::Stopped;
  }

  const QDate day = fields.workingDate;
  if (day.year() != state.startupYear && !prompter_.question(otherYearQuestion())) {
    qCWarning(lcLaunch).noquote() << "não iniciado: o ano" << day.year() << "não foi confirmado";
    state.launchFailureFlag = 1;
    return StepResult::Cancelled;
  }

  // Every alias of the launch is worked out and checked before anything is
  // written, then they are saved in one replacement of the alias file, and
  // only then the row: a refused alias leaves the alias file, the company
  // row and the handover as they were.
  aliases_.write(aliases_.launchPlan());

  paramUtil_->append();
  paramUtil_->setField(kCompName, computerName_);
  paramUtil_->setField(QStringLiteral("UTIL"), fields.user);
  paramUtil_->setField(kEmpNro, companies.integer(kEmpNro));
  paramUtil_->setField(kAplicacao, state.applicationKey);
  paramUtil_->setField(QStringLiteral("ANO"), QString::number(day.year()).left(4));
  // The date as the field holds it, at the start of that day; never through
  // a text form that might drop the century.
  paramUtil_->setField(QStringLiteral("DATA"), QDateTime(day, QTime(0, 0)));
  paramUtil_->setField(QStringLiteral("PASSWOR"), fields.password);
  // Another menu of this computer may have written its row for this key
  // since the deletions above (two launches at once): the rows are deleted
  // again in the insert's transaction, which takes turns with every other
  // one of this computer and key, so that one row is left.
  paramUtil_->applyUpdatesInTurn(
      QStringLiteral("PARAMUTIL|%1|%2").arg(computerName_, state.applicationKey), [this] {
        deleteOldRowsAgain();
        return true;
      });
  paramUtil_->close();
  // Never the password the row holds.
  qCInfo(lcLaunch).noquote() << QStringLiteral(
                                    "linha de passagem gravada: computador %1, utilizador %2, "
                                    "empresa %3, aplicação %4, ano %5")
                                    .arg(computerName_, fields.user,
                                         QString::number(companies.integer(kEmpNro)),
                                         state.applicationKey, QString::number(day.year()));

  // What a later click's early aliases take, now that the launch is done.
  aliases_.storeServerNames();
  return StepResult::Done;
}

}  // namespace qs
