#include "schema/SchemaModule.h"

#include <QElapsedTimer>

#include "db/DbError.h"
#include "db/Query.h"
#include "log/LogCategories.h"
#include "schema/CentralScript.h"
#include "schema/CentralTables.h"
#include "schema/SchemaVersion.h"

namespace qs {
namespace {

constexpr auto kVersionRow = "EMPRESA=9999 AND PROGRAMA='MENUGER'";

QString versionRowSelect() {
  return QStringLiteral("SELECT * FROM ACTUAL_VERSAO WHERE ") + kVersionRow;
}

// TESTACTUAL_VERSAO, create part: every column allows NULL, character columns
// with the collation where the engine has one.
QString createVersionTable(const Dialect& dialect) {
  return dialect.createTableIfMissing(
      QStringLiteral("ACTUAL_VERSAO"),
      CentralScript::columnDefinitions(dialect, central::actualVersao(), 0));
}

// TESTACTUAL_VERSAO, insert part: the version row only when there is none.
QString insertVersionRow() {
  return QStringLiteral(
             "INSERT INTO ACTUAL_VERSAO (EMPRESA, PROGRAMA, VERSAO, DATULTACT) "
             "SELECT 9999, 'MENUGER', '01.000', NULL "
             "WHERE NOT EXISTS (SELECT * FROM ACTUAL_VERSAO WHERE ") +
         kVersionRow + ')';
}

// The value of a set's parameter cut to the width of the column its one
// statement writes.
QString fitToColumn(const StatementSet& set, const QString& value) {
  for (const SchemaChange& change : set.changes)
    for (const TableDef* table : central::allTables()) {
      if (table->name != change.table) continue;
      const ColumnDef* column = table->column(change.column);
      if (column && column->type == ColumnType::Text && column->width > 0)
        return value.left(column->width);
    }
  return value;
}

}  // namespace

SchemaModule::SchemaModule(QObject* parent) : QObject(parent) {}

Connection& SchemaModule::requireConnection() const {
  if (!connection_)
    throw DbError(DbError::Kind::Connection,
                  QStringLiteral("O módulo de versões não tem ligação à base de dados central."));
  return *connection_;
}

QString SchemaModule::testActualVersaoBatch(const Dialect& dialect) {
  return dialect.batch({createVersionTable(dialect), insertVersionRow()});
}

void SchemaModule::testActualVersao() {
  // With the table and its row in place the batch would change nothing; an
  // embedded database would still make it wait while another station's
  // upgrade holds the file, and fail a start that the upgrade form would
  // have waited for.
  if (peekStoredVersion()) return;
  // Two stations starting at once on a database without the table or its
  // row take turns, so that one creates them and the other finds them: two
  // creates at once fail one of them (PostgreSQL), and two "insert where not
  // exists" at once both insert.
  Connection& connection = requireConnection();
  Transaction transaction(connection, connection.dialect().turnBegin());
  connection.takeTurn(QStringLiteral("ACTUAL_VERSAO"));
  connection.executeBatch(testActualVersaoBatch(connection.dialect()));
  transaction.commit();
}

QString SchemaModule::readStoredVersion() {
  Query query(requireConnection(), versionRowSelect(), &central::actualVersao());
  query.open();
  const QString version = query.text(QStringLiteral("VERSAO")).left(6);
  query.close();
  return version;
}

std::optional<QString> SchemaModule::peekStoredVersion() {
  Connection& connection = requireConnection();
  const QStringList tables = connection.database().tables();
  // PostgreSQL names unquoted tables in lower case.
  if (!tables.contains(QStringLiteral("ACTUAL_VERSAO"), Qt::CaseInsensitive)) return std::nullopt;
  Query query(connection, versionRowSelect(), &central::actualVersao());
  query.open();
  if (query.rowCount() == 0) return std::nullopt;
  return query.text(QStringLiteral("VERSAO")).left(6);
}

void SchemaModule::writeVersion(const QString& version, const QDate& day) {
  requireConnection().execute(
      QStringLiteral("UPDATE ACTUAL_VERSAO SET VERSAO=:WBDVERSAO, DATULTACT=:WMENUDATA WHERE ") +
          kVersionRow,
      {{QStringLiteral("WBDVERSAO"), version}, {QStringLiteral("WMENUDATA"), day}});
}

void SchemaModule::runSet(const StatementSet& set, const QString& serverName,
                          const UpgradeStep& step) {
  Connection& connection = requireConnection();
  ranSets_ << set.name;
  emit setStarting(set.name);
  try {
    if (set.hasParameter()) {
      // The only parameter of the upgrade is the server name, bound, never
      // pasted. It may hold 40 characters while its column holds fewer: cut
      // like a field, so that no engine refuses the step and every engine
      // stores the same.
      connection.execute(set.statements(connection.dialect()).join(QLatin1Char('\n')),
                         {{set.parameter, fitToColumn(set, serverName)}});
    } else {
      connection.executeBatch(set.batch(connection.dialect()));
    }
  } catch (const DbError& e) {
    if (e.kind() != DbError::Kind::Busy) throw;
    QStringList tables;
    for (const SchemaChange& change : set.changes)
      if (!tables.contains(change.table)) tables << change.table;
    throw DbError::explained(
        e.kind(),
        QStringLiteral("%1 %2 está a ser usada por outro programa e não pôde ser alterada em %3 "
                       "s; nada do passo para a versão %4 foi feito. Tente de novo quando esse "
                       "programa a largar.")
            .arg(
                tables.size() == 1 ? QStringLiteral("A tabela") : QStringLiteral("Uma das tabelas"),
                tables.join(QStringLiteral(", ")))
            .arg(connection.params().lockTimeoutSeconds)
            .arg(step.version()),
        e.engineText());
  }
}

bool SchemaModule::runStep(const UpgradeStep& step, const QString& serverName, const QDate& today) {
  qCInfo(lcSchema).noquote() << "passo para a versão" << step.version() << "iniciado";
  // The step's own time and the time it waited for another station are
  // told apart: a slow upgrade and a busy one call for different things.
  qint64 waitedMs = 0;
  const auto afterWaits = [&waitedMs] {
    return waitedMs > 0 ? QStringLiteral(", depois de %1 ms à espera de outro posto").arg(waitedMs)
                        : QString();
  };
  for (int wait = 1;; ++wait) {
    QElapsedTimer timer;
    timer.start();
    std::optional<bool> ran;
    try {
      ran = tryStep(step, serverName, today);
    } catch (const DbError& e) {
      qCWarning(lcSchema).noquote() << "passo para a versão" << step.version()
                                    << "falhou" + afterWaits() + QLatin1Char(':') << e.text();
      throw;
    }
    if (ran) {
      qCInfo(lcSchema).noquote() << "passo para a versão" << step.version()
                                 << (*ran ? QStringLiteral("feito em %1 ms").arg(timer.elapsed())
                                          : QStringLiteral("já feito por outro posto")) +
                                        afterWaits();
      return *ran;
    }
    waitedMs += timer.elapsed();
    if (wait >= upgradeWaits_) {
      qCWarning(lcSchema).noquote() << "passo para a versão" << step.version()
                                    << QStringLiteral(
                                           "desistiu de esperar por outro posto, espera %1, "
                                           "%2 ms à espera")
                                           .arg(wait)
                                           .arg(waitedMs);
      throw DbError(DbError::Kind::Busy,
                    QStringLiteral("Outro posto está a actualizar a base de dados central e não "
                                   "terminou em %1 s; o passo para a versão %2 ficou por fazer. "
                                   "Volte a abrir o menu quando esse posto tiver terminado.")
                        .arg(wait * requireConnection().params().lockTimeoutMilliseconds() / 1000)
                        .arg(step.version()));
    }
    qCInfo(lcSchema).noquote() << "passo para a versão" << step.version()
                               << QStringLiteral("à espera de outro posto, espera %1 de %2 ms")
                                      .arg(wait)
                                      .arg(timer.elapsed());
    emit waitingForAnotherUpgrade(step.version());
  }
}

std::optional<bool> SchemaModule::tryStep(const UpgradeStep& step, const QString& serverName,
                                          const QDate& today) {
  Connection& connection = requireConnection();
  Transaction transaction(connection);
  // The no-op update takes the row's write lock on every engine, so a second
  // program upgrading the same database waits here until this step is done,
  // and then sees the version this step wrote.
  try {
    connection.execute(QStringLiteral("UPDATE ACTUAL_VERSAO SET VERSAO = VERSAO WHERE ") +
                       kVersionRow);
  } catch (const DbError& e) {
    if (e.kind() == DbError::Kind::Busy) return std::nullopt;  // rolled back
    throw;
  }
  const QString current = readStoredVersion();
  if (SchemaVersion::minorNumber(current) >= step.number) return false;  // rolled back
  for (const StatementSet& set : step.sets) runSet(set, serverName, step);
  writeVersion(step.version(), today);
  transaction.commit();
  return true;
}

}  // namespace qs
