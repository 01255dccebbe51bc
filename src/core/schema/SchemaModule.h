#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

#include "db/Connection.h"
#include "schema/UpgradeStep.h"

namespace qs {

// The statements on the version row (EMPRESA 9999, PROGRAMA 'MENUGER') and the
// statement sets of the upgrade steps, all on the central connection. The
// workstation build creates it as TDTVERSAOPS, the server build as
// TDTVERSAOGERAL.
class SchemaModule : public QObject {
  Q_OBJECT

 public:
  explicit SchemaModule(QObject* parent = nullptr);

  void setConnection(Connection* connection) { connection_ = connection; }
  Connection* connection() const { return connection_; }

  // TESTACTUAL_VERSAO: creates ACTUAL_VERSAO when missing and the version row
  // with "01.000" when missing.
  void testActualVersao();
  // The text of TESTACTUAL_VERSAO in the given dialect, one batch.
  static QString testActualVersaoBatch(const Dialect& dialect);
  // ACTUAL_VERSAO: the first 6 characters of VERSAO of the version row
  // (empty for an empty or NULL VERSAO).
  QString readStoredVersion();
  // The same without TESTACTUAL_VERSAO before it, so it changes nothing:
  // nullopt when the table or the version row is missing.
  std::optional<QString> peekStoredVersion();
  // UPACTUAL_VERSAO: VERSAO := `version`, DATULTACT := `day` (no time of day)
  // in the version row.
  void writeVersion(const QString& version, const QDate& day);

  // Runs one upgrade step in one transaction: locks the version row, re-reads
  // it, runs the step's statement sets and writes the step's version with
  // `today`. Returns false, having changed nothing, when the row already names
  // this step's version or a later one (another program upgraded meanwhile).
  // A failure rolls the whole step back and raises the DbError.
  //
  // While another station's upgrade holds the version row, each lock wait
  // that runs out (the connection's lock timeout) is announced by
  // waitingForAnotherUpgrade and the step tries again, up to
  // upgradeWaits() waits; then it fails with a Busy DbError. A table that
  // another program holds fails the step at once, as Busy, naming it.
  bool runStep(const UpgradeStep& step, const QString& serverName, const QDate& today);

  static constexpr int kDefaultUpgradeWaits = 12;  // a minute at the default lock timeout
  int upgradeWaits() const { return upgradeWaits_; }
  void setUpgradeWaits(int waits) { upgradeWaits_ = qMax(1, waits); }

  // The names of the statement sets run by runStep since the last clear, in
  // order (sets of steps that were then rolled back included).
  QStringList ranSets() const { return ranSets_; }
  void clearRanSets() { ranSets_.clear(); }

 signals:
  // A statement set is about to run.
  void setStarting(const QString& name);
  // Another station holds the version row, upgrading the same database: the
  // step towards `version` waits for it.
  void waitingForAnotherUpgrade(const QString& version);

 private:
  Connection& requireConnection() const;
  // One try at the step: nullopt, with nothing done, when the version row's
  // lock could not be had in time; else what runStep returns.
  std::optional<bool> tryStep(const UpgradeStep& step, const QString& serverName,
                              const QDate& today);
  void runSet(const StatementSet& set, const QString& serverName, const UpgradeStep& step);

  Connection* connection_ = nullptr;
  QStringList ranSets_;
  int upgradeWaits_ = kDefaultUpgradeWaits;
};

class TDTVERSAOPS : public SchemaModule {
  Q_OBJECT
 public:
  using SchemaModule::SchemaModule;
};

class TDTVERSAOGERAL : public SchemaModule {
  Q_OBJECT
 public:
  using SchemaModule::SchemaModule;
};

// Start-up's version comparison: character codes, a prefix is the smaller.
bool versionIsGreater(const QString& left, const QString& right);

}  // namespace qs
