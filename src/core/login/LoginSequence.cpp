/*
 * Runs the login against the central database and keeps the shared LoginState in step with it.
 * Each new text of the user field sets the current name and reloads the company list; a company
 * change then copies the current row's number into the state. checkAccess() relies on both values,
 * so it has to come after them. The connection and the state are held by reference and must
 * outlive this object.
 */
#include "login/LoginSequence.h"

#include "db/CachedQuery.h"
#include "log/LogCategories.h"
#include "platform/Prompter.h"
#include "schema/CentralQueries.h"
#include "schema/CentralTables.h"

namespace qs {

namespace {
const QString kWUtil = QStringLiteral("WUtil");
}

LoginSequence::LoginSequence(Connection& connection, LoginState& state, bool serverBuild)
    : connection_(connection),
      state_(state),
      companyList_(std::make_unique<Query>(
          connection, QString::fromLatin1(central::kUtilemprSelect), &central::utilempr())),
      companies_(std::make_unique<CachedQuery>(connection, central::empresasSelect(serverBuild),
                                               central::empresas(),
                                               central::empresasUpdates(serverBuild))) {
  // A database whose upgrade was left half done, or whose columns someone
  // dropped, stops at start-up, where these two are opened, and never lets a
  // user in to fail later in the middle of a launch.
  companyList_->requireColumns(central::utilempr().columnNames());
  companies_->requireColumns(central::empresasColumns(serverBuild));
  // A fill ends after fillCompanyListFor() has returned, so its count is logged from this signal.
  // The list is also the context object, which ends the connection together with the query.
  QObject::connect(companyList_.get(), &Query::fillFinished, companyList_.get(),
                   [this] { logCompanyCount(); });
}

// Defined here because the header only forward-declares the query types, and unique_ptr needs them
// complete to delete them.
LoginSequence::~LoginSequence() = default;

QString LoginSequence::accessDeniedMessage() {
  return QStringLiteral("Problemas com o acesso à empresa !! Contacte o seu Gestor de Sistema");
}

void LoginSequence::openForLogin() {
  // The empty name also keeps logCompanyCount() silent at start-up.
  openCompanyListFor(QString());
  companies_->open();
}

void LoginSequence::closeCompanyList() { companyList_->close(); }

void LoginSequence::openCompanyListFor(const QString& userField) {
  state_.currentUserName = userField.toUpper();
  companyList_->close();
  // Bound between close and open, so that the rows read belong to the new name.
  companyList_->setParam(kWUtil, state_.currentUserName);
  companyList_->open();
  logCompanyCount();
}

void LoginSequence::fillCompanyListFor(const QString& userField) {
  state_.currentUserName = userField.toUpper();
  // The name changes at once but the rows come later, so until the fill ends the state can be
  // ahead of the list.
  companyList_->setParam(kWUtil, state_.currentUserName);
  companyList_->fill();
}

void LoginSequence::logCompanyCount() {
  // Without a name or an open list there is no count worth logging.
  if (state_.currentUserName.isEmpty() || !companyList_->isOpen()) return;
  const int companies = companyList_->rowCount();
  qCInfo(lcLogin).noquote() << "utilizador" << state_.currentUserName + QLatin1Char(':')
                            << companies << (companies == 1 ? "empresa" : "empresas");
}

std::optional<CompanyLayout> LoginSequence::companyChange(const QString& userField) {
  // Tests the name from the last load, before the field is read again. An empty field therefore
  // still gets through once if a name was set, and leaves the name empty for the next call.
  if (state_.currentUserName.isEmpty()) return std::nullopt;
  state_.currentUserName = userField.toUpper();
  CompanyLayout layout = CompanyLayout::fromCurrentRow(*companyList_);
  // Compared before the state is overwritten below. Going from company 3 to 3 logs nothing; going
  // from 3 to no row and back to 3 logs the choice again, because 0 was stored in between.
  if (layout.companyNumber != state_.currentCompanyNumber && layout.companyNumber != 0)
    qCInfo(lcLogin).noquote() << "utilizador" << state_.currentUserName << "escolheu a empresa"
                              << layout.companyNumber;
  state_.currentCompanyNumber = layout.companyNumber;
  return layout;
}

// Reads the access row afresh through a query of its own, so the company list and its current row
// stay untouched.
bool LoginSequence::checkAccess(Prompter& prompter) {
  if (state_.currentUserName.isEmpty() || state_.currentCompanyNumber == 0) return true;

  Query passwords(connection_, QString::fromLatin1(central::kUtilpasswordSelect),
                  &central::utilpassword());
  passwords.requireColumns(central::utilpassword().columnNames());
  passwords.setParam(kWUtil, state_.currentUserName);
  passwords.setParam(QStringLiteral("WEmpNro"), state_.currentCompanyNumber);
  passwords.open();
  // The server may compare without letter case; the row must match exactly.
  const bool found = passwords.locate({QStringLiteral("UTIL"), QStringLiteral("EMPRESA")},
                                      {state_.currentUserName, state_.currentCompanyNumber});
  // BDUSERNAME is read only once a row has been located; a row with an empty one counts as a
  // refusal.
  const bool granted = found && !passwords.text(QStringLiteral("BDUSERNAME")).isEmpty();
  passwords.close();
  if (granted) {
    qCInfo(lcLogin).noquote() << "acesso de" << state_.currentUserName << "à empresa"
                              << state_.currentCompanyNumber << "concedido";
    return true;
  }
  // `found` separates the two refusals in the log, while the user sees the same message for both.
  qCWarning(lcLogin).noquote() << "acesso de" << state_.currentUserName << "à empresa"
                               << state_.currentCompanyNumber
                               << (found ? "recusado: sem utilizador da base de dados"
                                         : "recusado: sem linha de acesso");
  prompter.beep();
  prompter.message(accessDeniedMessage());
  return false;
}

}  // namespace qs
