#pragma once

#include <QString>
#include <functional>

#include "platform/Clock.h"
#include "schema/SchemaModule.h"

namespace qs {

// The run of the upgrade steps from a stored version up to the schema version,
// without any window: the progress form shows what it reports.
class SchemaUpgrade {
 public:
  enum class Result {
    UpToDate,   // the stored version is the schema version or later: nothing ran
    Completed,  // every due step ran (or another program ran it); the row says the schema version
    NoStepApplies,  // below the schema version but with a minor number of 9 or more
  };

  SchemaUpgrade(SchemaModule& schema, Clock& clock) : schema_(schema), clock_(clock) {}

  // Runs steps n+1 .. 9 for the stored version's minor number n, calling
  // `stepStarting` with each step's version before it runs. Unless the stored
  // version is the schema version, throws a schema Error before anything
  // runs when n cannot be formed; throws the DbError of a failed step (that
  // step rolled back, earlier steps kept).
  Result run(const QString& storedVersion, const QString& serverName,
             const std::function<void(const QString&)>& stepStarting = {});

  // The stored version as advanced so far: the last step started.
  QString currentVersion() const { return current_; }

  // The message for a version to which no step applies.
  static QString noStepMessage(const QString& storedVersion);

 private:
  SchemaModule& schema_;
  Clock& clock_;
  QString current_;
};

}  // namespace qs
