// Test helper: one menu of the computer "PC-TESTE" that launches the
// accounting module as often as it is told, from a process of its own,
// against the central database of a test.
//
//   launch_writer ENGINE DATAFOLDER SERVER DATABASE USER COMPANY DAY PASSWORD
//
// ENGINE "sqlite" opens <DATAFOLDER>/<SERVER>/<DATABASE>.sqlite; "postgresql"
// the database DATABASE on the server of the QS_TEST_PG_* variables. Logs in
// as USER in COMPANY, then for every line "go T" on its input waits until
// the monotonic clock (std::chrono::steady_clock, in nanoseconds) reaches T,
// so that two writers start together, runs a click's update step and
// handover step with the working date DAY (yyyy-MM-dd) and PASSWORD, and
// answers "done" or "error: <text>". Ends at the end of input.
#include <QCoreApplication>
#include <QDate>
#include <QTextStream>
#include <chrono>
#include <cstdio>

#include "RecordingPrompter.h"
#include "TestDatabase.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "launch/Handover.h"
#include "login/LoginSequence.h"
#include "modules/ModuleCatalogue.h"
#include "update/ModuleUpdate.h"

using namespace qs;

namespace {

void say(const QString& line) {
  std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.size() != 8) {
    std::fputs("usage: launch_writer ENGINE DATAFOLDER SERVER DATABASE USER COMPANY DAY PASSWORD\n",
               stderr);
    return 2;
  }
  try {
    ConnectionParams params;
    if (args[0] == QLatin1String("postgresql")) {
      params = TestDatabase::postgresParams(args[3]);
    } else {
      params.engine = args[0];
      params.sqliteDataFolder = args[1];
      params.serverName = args[2];
      params.databaseName = args[3];
    }
    std::unique_ptr<Connection> connection = Connection::open(params);
    const QString computer = QStringLiteral("PC-TESTE");
    const QString user = args[4];
    const int company = args[5].toInt();
    const LaunchFields fields{user, args[7], QDate::fromString(args[6], Qt::ISODate)};

    LoginState state;
    state.setStartupDate(fields.workingDate);
    LoginSequence login(*connection, state, false);
    login.openForLogin();
    login.openCompanyListFor(user);
    if (!login.companyList().locate({QStringLiteral("EMPRESA")}, {company})) {
      say(QStringLiteral("error: no company %1 for %2").arg(company).arg(user));
      return 1;
    }
    login.companyChange(user);
    RecordingPrompter prompter;
    Handover handover(*connection, login.companies(), computer, state.startupYear, prompter);
    const StationRoot root(args[1]);
    ModuleUpdate update(*connection, {computer, QStringLiteral("P"), args[2]}, root, prompter);
    const Module& module = *ModuleCatalogue::byButton(QStringLiteral("BotContab"));

    QTextStream input(stdin);
    QString line;
    while (input.readLineInto(&line)) {
      if (!line.startsWith(QLatin1String("go "))) continue;
      const qint64 start = line.mid(3).toLongLong();
      while (std::chrono::steady_clock::now().time_since_epoch().count() < start) {
      }
      try {
        // No copy is cancelled here; the events say how the steps went. No
        // alias is written: the two menus' rows are what is looked at.
        static_cast<void>(update.FindVersaoServidor(module));
        const LaunchRequest request{module, fields, login.companyList().currentRecord()};
        const HandoverResult found = handover.prepare(request);
        if (found.step == StepResult::Done) handover.GravaParamUtil(request, found.company);
        say(prompter.events.isEmpty() ? QStringLiteral("done")
                                      : QStringLiteral("error: ") + prompter.events.join(" / "));
        prompter.events.clear();
      } catch (const DbError& e) {
        say(QStringLiteral("error: ") + e.text());
      }
    }
    return 0;
  } catch (const DbError& e) {
    say(QStringLiteral("error: ") + e.text());
    return 1;
  }
}
