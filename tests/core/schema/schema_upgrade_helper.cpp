// A program that upgrades a central database the way the menu does at start,
// for the test of two programs upgrading one database at the same time. The
// database is named by QS_UPGRADE_* environment variables, the server name by
// the first argument. With QS_UPGRADE_START_AT (milliseconds since the epoch)
// it reads the stored version, then waits for that moment before upgrading, so
// that two helpers started together really do meet. Prints the statement sets it ran, one a line;
// exit code 0 when the schema ended at the schema version.
#include <QCoreApplication>
#include <QDateTime>
#include <QTextStream>
#include <QThread>
#include <exception>

#include "db/Connection.h"
#include "platform/Clock.h"
#include "schema/SchemaModule.h"
#include "schema/SchemaUpgrade.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout);
  QTextStream err(stderr);
  try {
    qs::ConnectionParams params;
    params.engine = qEnvironmentVariable("QS_UPGRADE_ENGINE");
    params.serverName = qEnvironmentVariable("QS_UPGRADE_SERVER");
    params.databaseName = qEnvironmentVariable("QS_UPGRADE_DATABASE");
    params.userName = qEnvironmentVariable("QS_UPGRADE_USER");
    params.password = qEnvironmentVariable("QS_UPGRADE_PASSWORD");
    params.sqliteDataFolder = qEnvironmentVariable("QS_UPGRADE_DATA_FOLDER");
    auto connection = qs::Connection::open(params);

    qs::TDTVERSAOPS schema;
    schema.setConnection(connection.get());
    schema.testActualVersao();
    qs::SystemClock clock;
    qs::SchemaUpgrade upgrade(schema, clock);
    const QString serverName = app.arguments().value(1);
    const QString stored = schema.readStoredVersion();
    const qint64 startAt = qEnvironmentVariable("QS_UPGRADE_START_AT").toLongLong();
    const qint64 wait = startAt - QDateTime::currentMSecsSinceEpoch();
    if (wait > 0) QThread::msleep(wait);
    const auto result = upgrade.run(stored, serverName);
    for (const QString& set : schema.ranSets()) out << set << '\n';
    out.flush();
    if (result == qs::SchemaUpgrade::Result::NoStepApplies) return 2;
    if (schema.readStoredVersion() != QLatin1String("01.009")) {
      err << "version row ends at " << schema.readStoredVersion() << '\n';
      return 3;
    }
    return 0;
  } catch (const std::exception& e) {
    err << QString::fromUtf8(e.what()) << '\n';
    return 1;
  }
}
