#include "app/MenuProgram.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <cstdio>

#include "app/MenuCommandLine.h"
#include "app/MenuWindowModule.h"
#include "platform/OwnProcess.h"
#include "platform/ProcessHardening.h"
#include "session/StationCheck.h"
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

// Help, version and the station check: no window, no display needed.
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
