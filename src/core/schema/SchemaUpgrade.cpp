#include "schema/SchemaUpgrade.h"

#include "schema/SchemaVersion.h"
#include "schema/UpgradeStep.h"

namespace qs {

SchemaUpgrade::Result SchemaUpgrade::run(const QString& storedVersion, const QString& serverName,
                                         const std::function<void(const QString&)>& stepStarting) {
  current_ = storedVersion;
  const QString version = schemaVersion();
  if (storedVersion == version) return Result::UpToDate;
  // Before anything runs: a version without a minor number is an error.
  const int minor = SchemaVersion::minorNumber(storedVersion);
  if (!versionIsGreater(version, storedVersion)) return Result::UpToDate;

  const QVector<UpgradeStep>& steps = UpgradeStep::all();
  // A hand-edited row such as "00.012" sorts below the schema version, yet no
  // step follows its minor number: say so rather than run or write anything.
  if (minor >= steps.size()) return Result::NoStepApplies;

  for (const UpgradeStep& step : steps) {
    if (step.number <= minor) continue;
    current_ = step.version();
    if (stepStarting) stepStarting(current_);
    // A step that another program finished meanwhile is skipped, not repeated.
    schema_.runStep(step, serverName, clock_.today());
  }
  return Result::Completed;
}

QString SchemaUpgrade::noStepMessage(const QString& storedVersion) {
  return QStringLiteral(
             "A versão da base de dados central é \"%1\": nenhum passo de actualização se aplica "
             "a esta versão, que é anterior à versão %2 do menu. Nada foi alterado.")
      .arg(storedVersion, schemaVersion());
}

}  // namespace qs
