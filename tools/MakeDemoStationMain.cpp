// qs_make_demo_station [--module PROGRAM] ROOT   makes a demo station in ROOT
// qs_make_demo_station --grant-backup ROOT       backup screen for the backup user

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <exception>

#include "DemoStationMaker.h"
#include "alias/AliasError.h"
#include "db/DbError.h"

namespace {

int fail(const QString& text) {
  std::fprintf(stderr, "qs_make_demo_station: %s\n", qPrintable(text));
  return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Makes a demo station root for the menu."));
  parser.addHelpOption();
  const QCommandLineOption module(
      QStringLiteral("module"), QStringLiteral("The program copied under every module file name."),
      QStringLiteral("program"),
      QDir(QCoreApplication::applicationDirPath()).filePath("qs_demo_module"));
  const QCommandLineOption grant(
      QStringLiteral("grant-backup"),
      QStringLiteral("Give the backup user the backup screen on an upgraded station."));
  parser.addOption(module);
  parser.addOption(grant);
  parser.addPositionalArgument(QStringLiteral("root"), QStringLiteral("The station root."));
  parser.process(app);
  if (parser.positionalArguments().size() != 1)
    return fail(QStringLiteral("name one station root"));
  const QString root = parser.positionalArguments().first();

  try {
    if (parser.isSet(grant)) {
      if (qs::DemoStationMaker::grantBackup(qs::StationRoot(QDir(root).absolutePath())))
        std::printf("Backup screen granted again after the schema upgrade.\n");
      return 0;
    }
    qs::DemoStationMaker(root, parser.value(module)).make();
    std::printf("Demo station made in %s\n", qPrintable(QDir(root).absolutePath()));
    return 0;
  } catch (const qs::DbError& error) {
    return fail(error.text());
  } catch (const std::exception& error) {
    return fail(QString::fromUtf8(error.what()));
  }
}
