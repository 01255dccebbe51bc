#include "app/MenuProgram.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <cstdio>

#include "app/MenuCommandLine.h"
#include "app/MenuWindowModule.h"
#include "db/DbError.h"
#include "db/Engine.h"
#include "platform/OwnProcess.h"
#include "platform/ProcessHardening.h"
#include "schema/CentralScript.h"
#include "session/StationCheck.h"
#include "station/NewStation.h"
#include "station/StationRoot.h"

namespace qs {
namespace {

constexpr int kBadCommandLine = 2;

void print(std::FILE* to, const QString& text) {
  std::fputs(text.toUtf8().constData(), to);
  std::fputc('\n', to);
}

int checkStation(const Variant& variant, const StationRoot& root) {
  StationCheck check(variant, root);
  const bool canStart = check.run();
  print(stdout,
        QStringLiteral("Raiz do posto: %1%2")
            .arg(QDir::toNativeSeparators(root.path()),
                 QFileInfo(root.path()).isDir() ? QString() : QStringLiteral(" (não existe)")));
  for (const QString& line : check.report()) print(stdout, line);
  if (!canStart) {
    std::fflush(stdout);
    print(stderr, QStringLiteral("O posto não pode arrancar: %1").arg(check.failure()));
    return 1;
  }
  print(stdout, QStringLiteral("O posto pode arrancar."));
  return 0;
}

int makeStation(const Variant& variant, const MenuCommandLine& commandLine) {
  const StationRoot root = commandLine.root();
  const NewStation station(root, variant);
  const NewStation::Request request{commandLine.computerName(), commandLine.stationType(),
                                    commandLine.serverName(), commandLine.engine()};
  const QString refused = station.refusal(request);
  if (!refused.isEmpty()) {
    print(stderr, QStringLiteral("O posto não foi feito: %1").arg(refused));
    return 1;
  }
  try {
    print(stdout, QStringLiteral("Posto feito em %1:").arg(QDir::toNativeSeparators(root.path())));
    for (const QString& line : station.write(request)) print(stdout, QStringLiteral("  ") + line);
  } catch (const Error& e) {
    std::fflush(stdout);
    print(stderr, QStringLiteral("O posto ficou por fazer: %1").arg(e.text()));
    return 1;
  }
  print(stdout, QStringLiteral("Verifique-o com %1 --check --root %2")
                    .arg(variant.programName, QDir::toNativeSeparators(root.path())));
  return 0;
}

// Help, version, the SQL, a new station and the check: no window, no display needed.
int runWithoutWindow(int argc, char** argv, const Variant& variant) {
  QCoreApplication app(argc, argv);
  // No log here: the program's own lines would only clutter the answer.
  QLoggingCategory::setFilterRules(QStringLiteral("qs.*=false"));
  QCoreApplication::setApplicationName(QString::fromUtf8(kApplicationTitle));
  MenuCommandLine commandLine(variant);
  if (!commandLine.parse(QCoreApplication::arguments()))
    return refuseCommandLine(variant, commandLine.errorText());
  if (commandLine.helpAsked()) {
    std::fputs(commandLine.helpText().toUtf8().constData(), stdout);
    return 0;
  }
  if (commandLine.versionAsked()) {
    print(stdout, commandLine.versionText());
    return 0;
  }
  for (const auto& [engineName, write] :
       {std::pair{commandLine.centralTablesEngine(), &CentralScript::tables},
        std::pair{commandLine.centralRightsEngine(), &CentralScript::rights}}) {
    if (engineName.isEmpty()) continue;
    std::unique_ptr<Engine> engine;
    try {
      engine = makeEngine(engineName);
    } catch (const DbError&) {
      return refuseCommandLine(
          variant, QStringLiteral("Motor desconhecido: %1 (postgresql, sqlserver ou sqlite)")
                       .arg(engineName));
    }
    std::fputs(write(*engine).toUtf8().constData(), stdout);
    return 0;
  }
  if (commandLine.newStationAsked()) return makeStation(variant, commandLine);
  return checkStation(variant, commandLine.root());
}

}  // namespace

int refuseCommandLine(const Variant& variant, const QString& error) {
  print(stderr, QStringLiteral("%1: %2").arg(variant.programName, error));
  print(stderr, QStringLiteral("Veja %1 --help.").arg(variant.programName));
  return kBadCommandLine;
}

int runMenuProgram(int argc, char** argv, const Variant& variant) {
  ProcessHardening::apply();
  OwnProcess::attachParentConsole();
  {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    MenuCommandLine commandLine(variant);
    const bool understood = commandLine.parse(arguments);
    // A mistyped option is refused here, where no display is needed yet.
    if (!commandLine.wantsWindow() || (!understood && !commandLine.onlyQtOptionsUnknown()))
      return runWithoutWindow(argc, argv, variant);
  }

  return runMenuWindowModule(argc, argv, variant);
}

}  // namespace qs
