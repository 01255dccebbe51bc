#pragma once

#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <optional>

#include "RecordingProgramStarter.h"
#include "RecordingPrompter.h"
#include "TestDatabase.h"
#include "alias/AliasProvisioner.h"
#include "launch/LaunchSequence.h"
#include "login/LoginSequence.h"
#include "platform/Variant.h"
#include "station/StationRoot.h"

namespace qs {

// A computer "PC-TESTE" logged in to a central database at "01.009", for the
// launch without a window: the company list and EMPRESAS as start-up opens
// them, the alias file of its own root, a recording prompter and starter.
//
// EMPRESAS holds companies 1 and 2 (sample rows, every database-name column
// empty, a server of its own per module database: SRVCONTAB1, SRVFACT1,
// SRVSAL1, SRVESP1A, SRVESP2A for company 1, ...2 for company 2). ANA works in
// 1, 2 and 99, which EMPRESAS lacks; RUI in 2. Start-up was on 2026-12-18.
struct LaunchStation {
  static constexpr auto kComputer = "PC-TESTE";
  static QDate startupDate() { return QDate(2026, 12, 18); }
  static LaunchFields fields(const QString& user = QStringLiteral("ANA"),
                             QDate day = startupDate()) {
    return {user, QStringLiteral("SEGREDO"), day};
  }

  explicit LaunchStation(const QString& engine = QStringLiteral("sqlite"),
                         const Variant& variant = Variant::workstation());

  // Changes columns of a company row in the database (before open(), so the
  // menu reads them; after it, behind the menu's back).
  void setCompany(int number, const QVariantMap& columns);
  // A handover row already in PARAMUTIL.
  void addHandoverRow(const QString& computer, const QString& user, int company,
                      const QString& key);

  // Start-up's part: the company list and EMPRESAS opened, the launch made.
  void open();
  // Leaving the user field with `user`, then moving to `company`'s row.
  void choose(const QString& user, int company);
  // A click on `button` with the fields; the error guard shows what escapes.
  // Returns what the launch came to; nothing when it ended with an error.
  std::optional<LaunchResult> click(const QString& button, const LaunchFields& f = fields());

  // Every PARAMUTIL row as "COMP|UTIL|EMPNRO|APLICACAO|ANO|yyyy-MM-dd HH:mm|PASSWOR", sorted.
  QStringList handoverRows();
  QString companyText(int number, const QString& column);
  // The aliases of the file as "NAME=DATABASE@SERVER", in file order.
  QStringList aliases() const;
  QByteArray aliasFileBytes() const;

  Variant variant;
  TestDatabase db;
  StationRoot root;
  LoginState state;
  RecordingPrompter prompter;
  RecordingProgramStarter starter;
  AliasProvisioner provisioner;
  // The update codes of the modules the update step was given, and what it
  // did then and answered (Done when empty).
  QStringList updates;
  std::function<UpdateResult(const Module&)> onUpdate;
  std::unique_ptr<LoginSequence> login;
  std::unique_ptr<LaunchSequence> launch;
};

}  // namespace qs
