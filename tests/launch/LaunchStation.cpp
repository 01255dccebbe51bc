/*
 * Sets up a central database with known companies and users, then drives the real login and launch
 * code against it, with recorders in place of message boxes and started programs. A test builds
 * the station, may change rows, and then calls open(), choose() and click() in that order, since
 * each uses what the one before left behind. The login's company list is the link: choose() moves
 * its cursor and click() launches with the record found there. The remaining methods read the
 * database and the alias file back as plain text for comparison.
 */
#include "LaunchStation.h"

#include <QFile>

#include "CentralSchema.h"
#include "LoginRows.h"
#include "SampleRows.h"
#include "db/CachedQuery.h"
#include "db/Query.h"
#include "modules/ModuleCatalogue.h"
#include "platform/ErrorGuard.h"
#include "schema/CentralQueries.h"
#include "schema/CentralTables.h"

namespace qs {

// Members are initialised in the order the header declares them, which must keep db before root
// and root before provisioner, because each is built from the one before.
LaunchStation::LaunchStation(const QString& engine, const Variant& v)
    : variant(v),
      db(engine),
      root(db.root()),
      provisioner(AliasFile(root.aliasFile()), v.aliasOperations) {
  Connection& c = db.connection();
  CentralSchema::create(c, 9, true);
  QVector<SampleRows::Row> companies;
  for (const SampleRows::Row& sample : SampleRows::empresas()) {
    const int number = sample.value("EMPNRO").toInt();
    // Leaves out the other sample companies, so that 99, which ANA's list does contain, has no
    // EMPRESAS row.
    if (number > 2) continue;
    SampleRows::Row row = sample;
    const QString n = QString::number(number);
    row.insert("MTBDCONTAB", "SRVCONTAB" + n);
    row.insert("MTBDFACTURA", "SRVFACT" + n);
    row.insert("MTBDSALARIOS", "SRVSAL" + n);
    // The last two servers end in a letter instead of the number: company 2 gets SRVCONTAB2 but
    // SRVESP1B.
    row.insert("MTBDESPECIF01", "SRVESP1" + QString(QChar('A' + number - 1)));
    row.insert("MTBDESPECIF02", "SRVESP2" + QString(QChar('A' + number - 1)));
    companies << row;
  }
  SampleRows::insert(c, central::empresas(), companies);
  LoginRows::addCompany(c, LoginRows::company("ANA", 1, "Alfa", {{"GESTVENDAS", "S"}}));
  LoginRows::addCompany(c, LoginRows::company("ANA", 2, "Beta", {{"GESTVENDAS", "S"}}));
  LoginRows::addCompany(c, LoginRows::company("ANA", 99, "Zeta"));
  LoginRows::addCompany(c, LoginRows::company("RUI", 2, "Beta"));
  state.setStartupDate(startupDate());
}

// Runs one UPDATE per column. A number that EMPRESAS lacks changes no row and raises no error.
void LaunchStation::setCompany(int number, const QVariantMap& columns) {
  for (auto it = columns.begin(); it != columns.end(); ++it)
    // Column names are the test's own, never outside input.
    db.connection().execute(
        QStringLiteral("UPDATE EMPRESAS SET %1 = :V WHERE EMPNRO = :N").arg(it.key()),
        {{"V", it.value()}, {"N", number}});
}

// Year, date and password differ from what a launch on the start-up date writes, so an old row can
// be told from a new one in handoverRows().
void LaunchStation::addHandoverRow(const QString& computer, const QString& user, int company,
                                   const QString& key) {
  db.connection().execute(central::paramutilUpdates().insertSql,
                          {{"COMP_NAME", computer},
                           {"UTIL", user},
                           {"EMPNRO", company},
                           {"APLICACAO", key},
                           {"ANO", "2025"},
                           {"DATA", QDateTime(QDate(2025, 6, 1), QTime(0, 0))},
                           {"PASSWOR", "VELHA"}});
}

void LaunchStation::open() {
  // The login comes first because the launch is built on its companies().
  login = std::make_unique<LoginSequence>(db.connection(), state, variant.serverBuild);
  login->openForLogin();
  launch = std::make_unique<LaunchSequence>(
      Handover(db.connection(), login->companies(), QString::fromLatin1(kComputer),
               state.startupYear, prompter),
      CompanyAliases(provisioner, db.connection()), root, starter, [this](const Module& module) {
        // The code is noted before the hook runs, so the step is on record even if onUpdate
        // throws.
        updates << module.updateCode;
        return onUpdate ? onUpdate(module) : UpdateResult{};
      });
}

// The list must be opened for the user before the search, as it holds that user's companies:
// choose("RUI", 1) aborts the test run, because RUI has just company 2.
void LaunchStation::choose(const QString& user, int company) {
  login->openCompanyListFor(user);
  if (!login->companyList().locate({"EMPRESA"}, {company}))
    qFatal("no company %d for %s", company, qPrintable(user));
  login->companyChange(user);
}

// An error thrown by the launch skips the assignment and ends in the guard, so the result stays
// empty. An unknown button is a mistake in the test and aborts the run.
std::optional<LaunchResult> LaunchStation::click(const QString& button, const LaunchFields& f) {
  const Module* module = ModuleCatalogue::byButton(button);
  if (!module) qFatal("no button %s", qPrintable(button));
  std::optional<LaunchResult> result;
  runGuarded(prompter,
             [&] { result = launch->run({*module, f, login->companyList().currentRecord()}); });
  return result;
}

QStringList LaunchStation::handoverRows() {
  Query q(db.connection(), QStringLiteral("SELECT * FROM PARAMUTIL"), &central::paramutil());
  q.open();
  QStringList rows;
  for (int r = 0; r < q.rowCount(); ++r) {
    QStringList fields;
    for (const char* column : {"COMP_NAME", "UTIL", "EMPNRO", "APLICACAO", "ANO"})
      fields << q.value(r, column).toString();
    fields << q.value(r, "DATA").toDateTime().toString("yyyy-MM-dd HH:mm");
    fields << q.value(r, "PASSWOR").toString();
    rows << fields.join('|');
  }
  // The sort is case-sensitive, capitals before small letters, so "PC-TESTE" comes before
  // "pc-teste"; expected lists must be written in that order.
  rows.sort();
  return rows;
}

QString LaunchStation::companyText(int number, const QString& column) {
  Query q(db.connection(), QStringLiteral("SELECT * FROM EMPRESAS WHERE EMPNRO = :N"),
          &central::empresas());
  q.setParam("N", number);
  q.open();
  return q.text(column);
}

// Reads the file anew on each call, so it shows what was really saved and not what the provisioner
// holds in memory.
QStringList LaunchStation::aliases() const {
  QStringList shown;
  const AliasConfig config = AliasFile(root.aliasFile()).read();
  for (const Alias& a : config.aliases())
    shown << a.name + '=' + a.param("DATABASE NAME") + '@' + a.param("SERVER NAME");
  return shown;
}

// A file that is missing or can't be opened gives an empty array, the same as an empty file.
QByteArray LaunchStation::aliasFileBytes() const {
  QFile file(root.aliasFile());
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

}  // namespace qs
