// qs_make_demo_station [--module PROGRAM] ROOT   makes a demo station in ROOT
// qs_make_demo_station --grant-backup ROOT       backup screen for the backup user
// qs_make_demo_station --publish CODE --version V [--module PROGRAM] ROOT
//                                                a new version of a module on the share
// qs_make_demo_station --versions ROOT           published and installed versions
// qs_make_demo_station --hold-upgrade S ROOT     the version row held for S seconds

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <exception>

#include "DemoStationMaker.h"
#include "platform/Error.h"

namespace {

// Returns 1 so that a caller can report and leave with a single return statement. The text goes to
// stderr, which keeps stdout for results such as the version list.
int fail(const QString& text) {
  std::fprintf(stderr, "qs_make_demo_station: %s\n", qPrintable(text));
  return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Has to exist before the options are built: the default of --module asks applicationDirPath(),
  // which needs the application object.
  QCoreApplication app(argc, argv);
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Makes a demo station root for the menu."));
  parser.addHelpOption();
  // Left out, it falls back to the demo module file beside this executable. Both making a station
  // and --publish read it.
  const QCommandLineOption module(
      QStringLiteral("module"), QStringLiteral("The program copied under every module file name."),
      QStringLiteral("program"),
      QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(QS_DEMO_MODULE_FILE)));
  const QCommandLineOption grant(
      QStringLiteral("grant-backup"),
      QStringLiteral("Give the backup user the backup screen on an upgraded station."));
  const QCommandLineOption publish(
      QStringLiteral("publish"),
      QStringLiteral("Publish the module with this update code again: the program (--module) "
                     "onto the share and --version in its published row."),
      QStringLiteral("code"));
  // Read only together with --publish. The name is free because the parser's own version option is
  // not added.
  const QCommandLineOption version(QStringLiteral("version"),
                                   QStringLiteral("The version text --publish writes."),
                                   QStringLiteral("text"));
  const QCommandLineOption versions(
      QStringLiteral("versions"),
      QStringLiteral("List each module's published version and the one installed."));
  const QCommandLineOption hold(
      QStringLiteral("hold-upgrade"),
      QStringLiteral("Hold the version row for this many seconds, as another station's upgrade "
                     "does: a menu started meanwhile waits for it."),
      QStringLiteral("seconds"));
  parser.addOption(module);
  parser.addOption(hold);
  parser.addOption(grant);
  parser.addOption(publish);
  parser.addOption(version);
  parser.addOption(versions);
  parser.addPositionalArgument(QStringLiteral("root"), QStringLiteral("The station root."));
  // Ends the process itself on --help, an unknown option or a missing option value, so the code
  // below sees only a well-formed command line.
  parser.process(app);
  // Values of options are not counted: "--hold-upgrade 5 DIR" leaves DIR alone, while
  // "--grant-backup A B" leaves two and is refused.
  if (parser.positionalArguments().size() != 1)
    return fail(QStringLiteral("name one station root"));
  const QString root = parser.positionalArguments().first();

  const qs::StationRoot station(QDir(root).absolutePath());

  try {
    // The first mode set wins, in the order grant, publish, hold, versions; others given with it
    // are ignored. With none set, a station is made.
    if (parser.isSet(grant)) {
      // False means the schema has no COPIAS column yet: nothing is printed, and the exit code is
      // still 0.
      if (qs::DemoStationMaker::grantBackup(station))
        std::printf("Backup screen granted again after the schema upgrade.\n");
      return 0;
    }
    if (parser.isSet(publish)) {
      // Checks only that the option was given; publish() itself refuses an empty or overlong text
      // by throwing.
      if (!parser.isSet(version)) return fail(QStringLiteral("--publish needs --version"));
      qs::DemoStationMaker::publish(station, parser.value(publish), parser.value(version),
                                    parser.value(module));
      std::printf("%s published at %s.\n", qPrintable(parser.value(publish)),
                  qPrintable(parser.value(version)));
      return 0;
    }
    if (parser.isSet(hold)) {
      bool ok = false;
      const int seconds = parser.value(hold).toInt(&ok);
      // "abc" fails on ok, "0" and "-3" on the lower bound.
      if (!ok || seconds < 1)
        return fail(QStringLiteral("--hold-upgrade needs a number of seconds"));
      qs::DemoStationMaker::holdVersionRow(station, seconds);
      return 0;
    }
    if (parser.isSet(versions)) {
      for (const QString& line : qs::DemoStationMaker::versions(station))
        std::printf("%s\n", qPrintable(line));
      return 0;
    }
    // Throws when the root already holds a central database, so a second run on the same root ends
    // in the handlers below with exit code 1.
    qs::DemoStationMaker(root, parser.value(module)).make();
    std::printf("Demo station made in %s\n", qPrintable(QDir(root).absolutePath()));
    return 0;
  } catch (const qs::Error& error) {
    return fail(error.text());
  } catch (const std::exception& error) {
    return fail(QString::fromUtf8(error.what()));
  }
}
