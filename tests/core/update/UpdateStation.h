#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <memory>

#include "RecordingPrompter.h"
#include "TestDatabase.h"
#include "station/StationIdentity.h"
#include "station/StationRoot.h"
#include "update/ModuleUpdate.h"

namespace qs {

// A workstation for the update: a central database at the current schema, a
// programs folder holding an old build of each module asked for, and the
// share Partilha/ inside the station root, as VERSAO.SERVIDOR names it.
struct UpdateStation {
  static constexpr auto kComputer = "POSTO-07";
  static inline const QDateTime kPublishedAt{QDate(2026, 11, 30), QTime(18, 30)};
  static inline const QDateTime kInstalledAt{QDate(2026, 10, 2), QTime(8, 15)};

  explicit UpdateStation(const QString& engine = QStringLiteral("sqlite"));

  QString programs() const { return root.programsFolder(); }
  QString share() const;  // <root>/Partilha

  // A VERSAO row; a null `at` leaves DATAHORA empty.
  void publish(const QString& code, const QString& version,
               const QString& servidor = QStringLiteral("Partilha/"),
               const QVariant& at = kPublishedAt);
  // A VERSAOLOCAL row of this computer.
  void install(const QString& code, const QString& version, const QVariant& at = kInstalledAt);
  // The module's started file, in its own folder, holding "old <file>".
  void installOldProgram(const QString& code);
  // The module's file of the update table on the share.
  void putOnShare(const QString& code, const QByteArray& bytes);

  // The files below the programs folder, relative to it, sorted.
  QStringList programFiles() const;
  QByteArray programBytes(const QString& relativePath) const;
  // This computer's installed rows as "CODE|VERSAO|DATAHORA", read afresh.
  QStringList installedRows();

  ModuleUpdate& update();

  TestDatabase db;
  StationRoot root;
  StationIdentity identity{QString::fromLatin1(kComputer), QStringLiteral("P"),
                           QStringLiteral("SRVTESTE")};
  RecordingPrompter prompter;

 private:
  std::unique_ptr<ModuleUpdate> update_;
};

}  // namespace qs
