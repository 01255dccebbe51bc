#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <memory>

#include "RecordingPrompter.h"
#include "RecordingStartupUi.h"
#include "alias/AliasFile.h"
#include "alias/AliasProvisioner.h"
#include "schema/SchemaModule.h"
#include "session/StartupSequence.h"
#include "station/CentralCredentials.h"

namespace qs {

// A central login that a test gives start-up, in place of the library's.
struct FixedCredentials : CentralCredentials {
  QByteArray user, pass;
  QString why;
  QString from;
  QByteArray userName() const override { return user; }
  QByteArray password() const override { return pass; }
  QString problem() const override { return why; }
  QString source() const override { return from; }
};

// A station root with its files, and a start-up sequence over it with a
// recording prompter and UI, keeping what it finds.
struct StartupStation {
  StartupStation(const QString& rootPath, const Variant& v)
      : variant(v),
        root(rootPath),
        aliases(AliasFile(root.aliasFile()), variant.aliasOperations),
        startup(variant, root, prompter, ui, aliases, schema) {}

  static void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
      qFatal("cannot write %s", qPrintable(path));
  }
  // A null QByteArray leaves that file out; an empty one is an empty file.
  void writeStationFiles(const QByteArray& computer, const QByteArray& type) {
    if (!computer.isNull()) write(root.computerNameFile(), computer);
    if (!type.isNull()) write(root.stationTypeFile(), type);
  }
  void writeEngine(const QString& engine) {
    write(root.settingsFile(), "[Database]\nEngine=" + engine.toUtf8() + "\n");
  }
  // The central alias as a station that was set up earlier holds it.
  void writeCentralAlias(const QStringList& params) {
    AliasFile(root.aliasFile()).replaceAlias({"QVXGERAL", "MSSQL", params});
  }

  // Runs the whole start-up; the text of an error that escaped it, empty when
  // none did (so a failing row reports instead of ending the test program).
  QString run() {
    try {
      wentOn = startup.run();
      return {};
    } catch (const std::exception& e) {
      return QString::fromUtf8(e.what());
    }
  }

  // What start-up found so far.
  const StartupFindings& found() const { return startup.found(); }

  bool wentOn = false;
  Variant variant;
  StationRoot root;
  RecordingPrompter prompter;
  RecordingStartupUi ui;
  AliasProvisioner aliases;
  TDTVERSAOPS schema;
  StartupSequence startup;
};

}  // namespace qs
