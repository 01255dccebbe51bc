/*
 * Builds the text of the SQL scripts that set up the central database: one creates the tables, the
 * other hands them to an owner and grants the launching login its rights. Both collect a list of
 * statements and pass it, with header comments, to one function that lays out the file. The
 * dialect supplies whatever differs between engines, while the tables and rights come from the
 * same definitions the program uses, so a change there reaches the scripts too.
 */
#include "schema/CentralScript.h"

#include "schema/CentralQueries.h"
#include "schema/CentralRights.h"
#include "schema/CentralTables.h"
#include "schema/SchemaVersion.h"
#include "schema/UpgradeStep.h"

namespace qs {
namespace {

// The headers quote this name in the command that runs the script, so a file saved under another
// name would not match its own instructions.
QString fileName(const QString& what, const Dialect& dialect) {
  return QStringLiteral("central-%1-%2.sql").arg(what, dialect.name());
}

// Used both for the command shown in the header and for the defaults in the preamble, which keeps
// the two in step. The names must be the ones rights() passes to scriptLogin().
QVector<QPair<QString, QString>> loginVariables() {
  return {{QString::fromLatin1(CentralScript::kOwnerVariable),
           QString::fromLatin1(CentralScript::kOwnerDefault)},
          {QString::fromLatin1(CentralScript::kLauncherVariable),
           QString::fromLatin1(CentralScript::kLauncherDefault)}};
}

// Comment lines, then the statements each ended with ";", then the tool's end.
QString script(const QStringList& comments, const QStringList& preamble,
               const QStringList& statements, const Dialect& dialect) {
  QString text;
  for (const QString& comment : comments)
    text += (comment.isEmpty() ? QStringLiteral("--") : QStringLiteral("-- ") + comment) + '\n';
  text += '\n';
  for (const QString& line : preamble) text += line + '\n';
  if (!preamble.isEmpty()) text += '\n';
  // An entry starting with "--" gets only a line end, since a ";" there would just be part of the
  // comment. An entry must therefore not put a comment line before SQL in the same string, or that
  // SQL would go out unterminated.
  for (const QString& statement : statements)
    text += statement + (statement.startsWith(QLatin1String("--")) ? "\n" : ";\n");
  if (!dialect.scriptEnd().isEmpty()) text += dialect.scriptEnd() + '\n';
  return text;
}

}  // namespace

QStringList CentralScript::columnDefinitions(const Dialect& dialect, const TableDef& table,
                                             int minor) {
  // Compared by address, so a copy of the version table's definition would be treated as an
  // ordinary table.
  const bool versionTable = &table == &central::actualVersao();
  QStringList definitions;
  for (const ColumnDef& column : table.columnsAt(minor)) {
    QString definition =
        column.name + QLatin1Char(' ') + dialect.columnType(column.type, column.width);
    if (versionTable && column.type == ColumnType::Text) definition += dialect.textCollation();
    // Where the server's own setting would decide, NULL is said.
    if (versionTable || dialect.spellsOutNull()) definition += QStringLiteral(" NULL");
    definitions << definition;
  }
  return definitions;
}

QStringList CentralScript::tableStatements(const Dialect& dialect) {
  QStringList statements;
  for (const TableDef* table : central::allTables()) {
    // The columns go in as one string already joined, which puts each on its own line in the
    // script. They are those of minor 0, not the current ones.
    statements << dialect.createTable(
        table->name,
        {QStringLiteral("\n  ") +
         columnDefinitions(dialect, *table, 0).join(QStringLiteral(",\n  ")) + QLatin1Char('\n')});
    // The one a click reads its company's row by, which start-up would make.
    if (table->name == QLatin1String(central::kEmpresasKeyTable))
      statements << central::createEmpresasKeyIndex();
  }
  // The recorded version must match the columns created above, both at minor 0. With a higher
  // number here, the upgrade would take the steps up to it as done and their columns would be
  // missing.
  statements << QStringLiteral(
                    "INSERT INTO ACTUAL_VERSAO (EMPRESA, PROGRAMA, VERSAO, DATULTACT) "
                    "VALUES (9999, 'MENUGER', '%1', NULL)")
                    .arg(SchemaVersion::forMinor(0));
  return statements;
}

QString CentralScript::tables(const Dialect& dialect) {
  const QString file = fileName(QStringLiteral("tables"), dialect);
  return script(
      {QStringLiteral("As tabelas centrais do menu QuilletSoft no esquema %1 (%2).")
           .arg(SchemaVersion::forMinor(0), dialect.name()),
       QStringLiteral("Corra-o na base de dados central vazia, QVXGERAL, com o utilizador que"),
       QStringLiteral("vai ser o dono das tabelas, o que actualiza o esquema:"),
       QStringLiteral("  ") +
           (dialect.keepsRights()
                ? dialect.scriptCommand(file, {})
                : QStringLiteral("sqlite3 Dados/SERVIDOR/QVXGERAL.sqlite < ") + file),
       QStringLiteral("O primeiro arranque do menu com esse utilizador actualiza-o para %1.")
           .arg(schemaVersion())},
      {}, tableStatements(dialect), dialect);
}

QString CentralScript::rights(const Dialect& dialect) {
  const QString file = fileName(QStringLiteral("rights"), dialect);
  // Without rights inside the database there is nothing to execute, so the script consists of
  // comments about file permissions and has no preamble or statements.
  if (!dialect.keepsRights())
    return script(
        {QStringLiteral("Os direitos na base de dados central (%1).").arg(dialect.name()),
         QStringLiteral("A base é um ficheiro: quem o pode ler e alterar é quem pode ler e"),
         QStringLiteral("alterar o ficheiro e a sua pasta, onde o SQLite escreve o seu registo."),
         QStringLiteral("Para os utilizadores do grupo quilletsoft, por exemplo:"),
         QStringLiteral("  chgrp -R quilletsoft Dados && chmod -R g+rwX Dados"),
         QStringLiteral("  find Dados -type d -exec chmod g+s {} +")},
        {}, {}, dialect);

  const QString owner = dialect.scriptLogin(QString::fromLatin1(kOwnerVariable));
  const QString launcher = dialect.scriptLogin(QString::fromLatin1(kLauncherVariable));
  QStringList statements;
  statements << QStringLiteral(
      "-- O dono: acrescenta colunas e valores quando o esquema se actualiza.");
  // Ownership covers every central table, not only those that ownedTables() lists.
  for (const TableDef* table : central::allTables())
    statements << dialect.ownerStatement(table->name, owner);
  statements << QStringLiteral(
                    "-- Quem só arranca módulos: lê as tabelas e grava as linhas de "
                    "passagem,")
             << QStringLiteral("-- as versões instaladas e os nomes das bases das empresas.");
  // One GRANT for the privileges of one table on the same columns.
  QVector<TableRight> grants;
  // Runs parallel to grants: privileges[i] holds all the privileges for the table and columns of
  // grants[i], so both must grow together. The privilege inside grants[i] is just the first one
  // found and is not read again.
  QVector<QStringList> privileges;
  for (const TableRight& right : centralrights::launch()) {
    // Looks for an entry with the same table and columns; at equals grants.size() when there is
    // none. PARAMUTIL's SELECT, INSERT and DELETE all have no columns and end up in one grant,
    // while EMPRESAS gets two: SELECT on the whole table and UPDATE on the database-name columns.
    qsizetype at = 0;
    while (at < grants.size() &&
           (grants[at].table != right.table || grants[at].columns != right.columns))
      ++at;
    if (at == grants.size()) {
      grants << right;
      privileges << QStringList();
    }
    privileges[at] << right.privilege;
  }
  for (qsizetype i = 0; i < grants.size(); ++i)
    statements << dialect.grantStatement(privileges[i], grants[i].table, grants[i].columns,
                                         launcher);
  return script(
      {QStringLiteral("Os direitos dos utilizadores da base de dados central (%1).")
           .arg(dialect.name()),
       QStringLiteral("%1: o dono das tabelas, com que o menu actualiza o esquema;")
           .arg(QString::fromLatin1(kOwnerVariable)),
       QStringLiteral("%1: quem só arranca módulos. Os dois têm de existir no servidor.")
           .arg(QString::fromLatin1(kLauncherVariable)),
       QStringLiteral("Corra-o como administrador do servidor ou como o dono das tabelas:"),
       QStringLiteral("  ") + dialect.scriptCommand(file, loginVariables())},
      dialect.scriptDefaults(loginVariables()), statements, dialect);
}

}  // namespace qs
