// Test helper: changes an alias file from a separate process, through AliasFile.
//
//   alias_writer add FILE PREFIX COUNT   adds PREFIX0 .. PREFIX<COUNT-1>, one
//                                        locked change each
//   alias_writer loop FILE PREFIX        saves without end, a new alias each
//                                        round; prints "saved" after each save
//   alias_writer hold FILE               takes the file's lock, prints
//                                        "locked" and waits to be killed
//   alias_writer read FILE MS            opens the file for reading as a
//                                        plain reader does (sharing neither
//                                        its writing nor, on Windows, its
//                                        removal), prints "open", keeps it
//                                        open for MS milliseconds
#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <cstdio>

#include "AliasSamples.h"
#include "alias/AliasFile.h"

using qs::Alias;
using qs::AliasConfig;
using qs::AliasFile;
using qs::mssql;

namespace {

void say(const char* line) {
  std::fputs(line, stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  try {
    if (args.size() == 4 && args[0] == QLatin1String("add")) {
      AliasFile file(args[1]);
      file.setLockTimeoutMs(60000);
      const int count = args[3].toInt();
      for (int i = 0; i < count; ++i) {
        const Alias alias = mssql(args[2] + QString::number(i));
        file.update([&alias](AliasConfig& config) { config.addAlias(alias); });
      }
      return 0;
    }
    if (args.size() == 3 && args[0] == QLatin1String("loop")) {
      AliasFile file(args[1]);
      const QString prefix = args[2] + QString::number(app.applicationPid()) + QLatin1Char('_');
      for (int round = 0;; ++round) {
        file.replaceAlias(mssql(prefix + QString::number(round)));
        say("saved");
      }
    }
    if (args.size() == 3 && args[0] == QLatin1String("read")) {
      QFile file(args[1]);
      if (!file.open(QIODevice::ReadOnly)) return 1;
      say("open");
      QThread::msleep(args[2].toULong());
      return 0;
    }
    if (args.size() == 2 && args[0] == QLatin1String("hold")) {
      AliasFile file(args[1]);
      file.update([](AliasConfig&) {
        say("locked");
        for (;;) QThread::sleep(1);
      });
      return 0;
    }
  } catch (const qs::Error& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  std::fputs(
      "usage: alias_writer add FILE PREFIX COUNT | loop FILE PREFIX | hold FILE | read FILE MS\n",
      stderr);
  return 2;
}
