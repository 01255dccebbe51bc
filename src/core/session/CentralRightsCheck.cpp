/*
 * Compares the rights the central login holds with those that a module launch and the coming
 * start-up need, and turns the difference into report lines. check() hands an engine that keeps no
 * rights to checkFile(), which tests write access instead. Otherwise it gathers the needed rights
 * as TableRight lists, and missing() passes each through holds() and flag() down to a privilege
 * query of the dialect. Launch and schema changes are reported apart, so one can be held while the
 * other is a problem.
 */
#include "session/CentralRightsCheck.h"

#include <QDir>
#include <QFileInfo>

#include "db/Connection.h"
#include "db/Query.h"
#include "db/SqliteEngine.h"
#include "platform/FileAccess.h"
#include "schema/CentralScript.h"
#include "schema/CentralTables.h"
#include "schema/CompanyDatabases.h"
#include "schema/UpgradeStep.h"
#include "session/StationAccess.h"

namespace qs {
namespace {

constexpr int kWidenedTo = 40;  // what ALTEREMP makes the MTBD... columns

QString described(const QVector<TableRight>& rights) {
  QStringList texts;
  for (const TableRight& right : rights) texts << right.described();
  return texts.join(QStringLiteral(", "));
}

}  // namespace

CentralRightsCheck::CentralRightsCheck(Connection& connection, QString programName)
    : connection_(connection), programName_(std::move(programName)) {}

bool CentralRightsCheck::flag(const QString& sql, const QString& table, const QString& privilege,
                              const QString& column) {
  if (sql.isEmpty()) return true;  // the engine keeps no rights of its own
  Query query(connection_, sql);
  // Each parameter is set only where the SQL names it, so that one function serves the table,
  // column, ALTER and CREATE queries.
  if (sql.contains(QLatin1String(":TableName"))) query.setParam(QStringLiteral("TableName"), table);
  if (sql.contains(QLatin1String(":Privilege")))
    query.setParam(QStringLiteral("Privilege"), privilege);
  if (sql.contains(QLatin1String(":ColumnName")))
    query.setParam(QStringLiteral("ColumnName"), column);
  query.open();
  // No row, or a HELD other than 1, counts as not held.
  return query.rowCount() > 0 && query.integer(QStringLiteral("HELD")) == 1;
}

bool CentralRightsCheck::holds(const TableRight& right) {
  const Dialect& dialect = connection_.dialect();
  // ALTER has a query of its own and is asked for the whole table, even if the right lists
  // columns.
  if (right.privilege == QLatin1String(TableRight::kAlter))
    return flag(dialect.alterPrivilegeQuery(), right.table, right.privilege);
  if (right.columns.isEmpty())
    return flag(dialect.tablePrivilegeQuery(), right.table, right.privilege);
  // The first column refused settles it: with A, B and C listed and B refused, C is not asked, and
  // missing() then returns the whole right with all three columns.
  for (const QString& column : right.columns)
    if (!flag(dialect.columnPrivilegeQuery(), right.table, right.privilege, column)) return false;
  return true;
}

QVector<TableRight> CentralRightsCheck::missing(const QVector<TableRight>& rights) {
  QVector<TableRight> lacking;
  for (const TableRight& right : rights)
    if (!holds(right)) lacking << right;
  return lacking;
}

bool CentralRightsCheck::alterEmpresasDue() {
  if (connection_.dialect().textWidthQuery().isEmpty()) return false;  // SQLite: no widths
  // One column of another width is enough, and a wider one counts too: 40 is not due, 30 and 60
  // both are.
  for (const CompanyDatabase& database : kCompanyDatabases)
    if (connection_.textColumnWidth(central::empresas().name,
                                    QString::fromLatin1(database.serverColumn), 0) != kWidenedTo)
      return true;
  return false;
}

CentralRightsCheck::Result CentralRightsCheck::checkFile(std::optional<int> upgradeFrom) {
  // SQLite writes the file and, beside it, its write-ahead log and index.
  const QString file = SqliteEngine::databaseFile(connection_.params());
  const QString folder = QFileInfo(file).absolutePath();
  Result result;
  // Both are needed, since the log is written in the folder, beside the file. An upgrade adds no
  // condition here, only other words in the report.
  if (FileAccess::mayWrite(file) && FileAccess::mayWrite(folder)) {
    result.held << (upgradeFrom ? QStringLiteral("alterar o ficheiro da base, também para a "
                                                 "actualização do esquema")
                                : QStringLiteral("alterar o ficheiro da base"));
    return result;
  }
  result.problems << QStringLiteral(
                         "%1 não pode alterar a base de dados central %2 ou a sua pasta, onde o "
                         "SQLite escreve o registo da base: nenhum módulo arrancaria. Dê-lhe "
                         "escrita nos dois (veja %3 --central-rights sqlite).")
                         .arg(StationAccess::who(), QDir::toNativeSeparators(file), programName_);
  return result;
}

CentralRightsCheck::Result CentralRightsCheck::check(std::optional<int> upgradeFrom,
                                                     bool versionRowMissing) {
  const Dialect& dialect = connection_.dialect();
  if (!dialect.keepsRights()) return checkFile(upgradeFrom);

  Result result;
  const QString rightsOf =
      QStringLiteral("%1 --central-rights %2").arg(programName_, dialect.name());
  const QVector<TableRight> launch = missing(centralrights::launch());
  if (launch.isEmpty())
    result.held << QStringLiteral("os de um arranque de módulo");
  else
    result.problems << QStringLiteral(
                           "O utilizador da base de dados central não tem direitos que um "
                           "arranque de módulo usa: %1. Dê-lhos com o SQL de %2 (os de «%3»).")
                           .arg(described(launch), rightsOf,
                                QString::fromLatin1(CentralScript::kLauncherVariable));

  // What start-up itself changes before the login.
  QVector<TableRight> due;
  if (upgradeFrom) due << centralrights::upgrade(*upgradeFrom);
  // Prepended, so that the ALTER on EMPRESAS comes before the upgrade's rights in the message.
  if (alterEmpresasDue())
    due.prepend({central::empresas().name, QString::fromLatin1(TableRight::kAlter), {}});
  if (versionRowMissing)
    due << TableRight{central::actualVersao().name, QStringLiteral("INSERT"), {}};
  QVector<TableRight> lacking = missing(due);
  // The table list is read only when the version row is missing. Letter case is ignored because an
  // engine may fold unquoted names, as PostgreSQL does to lower case.
  const bool tableMissing =
      versionRowMissing &&
      !connection_.database().tables().contains(central::actualVersao().name, Qt::CaseInsensitive);
  QStringList texts;
  for (const TableRight& right : lacking) texts << right.described();
  // Creating is not a right on an existing table, so it is asked without names and joins the list
  // as text, ahead of the rest.
  if (tableMissing && !flag(dialect.createPrivilegeQuery(), {}, {}))
    texts.prepend(QStringLiteral("CREATE TABLE (para %1)").arg(central::actualVersao().name));
  // With nothing due, texts is empty as well and neither list gains a line.
  if (!texts.isEmpty())
    result.problems << QStringLiteral(
                           "O arranque muda o esquema da base de dados central%1, e o seu "
                           "utilizador não tem os direitos para isso: %2. Arranque o menu uma vez "
                           "com o dono das tabelas (o «%3» de %4), ou dê estes direitos a este "
                           "utilizador.")
                           .arg(upgradeFrom
                                    ? QStringLiteral(" (actualiza-o para %1)").arg(schemaVersion())
                                    : QString(),
                                texts.join(QStringLiteral(", ")),
                                QString::fromLatin1(CentralScript::kOwnerVariable), rightsOf);
  else if (!due.isEmpty())
    result.held << QStringLiteral("os das mudanças que o arranque fará no esquema");
  return result;
}

}  // namespace qs
