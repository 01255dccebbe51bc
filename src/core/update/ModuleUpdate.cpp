#include "update/ModuleUpdate.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include "db/CachedQuery.h"
#include "log/LogCategories.h"
#include "login/LoginState.h"
#include "modules/ModuleCatalogue.h"
#include "platform/Prompter.h"
#include "schema/CentralQueries.h"
#include "schema/CentralTables.h"
#include "update/FileCopy.h"
#include "update/FileCopyError.h"

namespace qs {
namespace {

const QString kCompName = QStringLiteral("COMP_NAME");
const QString kDescProg = QStringLiteral("DESC_PROG");
const QString kDataHora = QStringLiteral("DATAHORA");
const QString kServidor = QStringLiteral("SERVIDOR");
const QString kVersao = QStringLiteral("VERSAO");

// The name the copy takes in the programs folder. Where the update table's
// file and the started file differ only in letter case they are one file on
// Windows; on a case-sensitive file system the copy takes the started name,
// so that what is copied is what is started.
QString nameInProgramsFolder(const Module* module) {
  if (!module) return {};
  if (module->copiedFile.compare(module->startedFile, Qt::CaseInsensitive) != 0) return {};
  return module->startedFile;
}

}  // namespace

ModuleUpdate::ModuleUpdate(Connection& connection, const StationIdentity& identity,
                           const StationRoot& root, LoginState& state, Prompter& prompter)
    : connection_(connection),
      identity_(identity),
      root_(root),
      state_(state),
      prompter_(prompter),
      versaoGeral_(std::make_unique<Query>(
          connection, QString::fromLatin1(central::kVersaoGeralSelect), &central::versao())),
      versao_(std::make_unique<CachedQuery>(
          connection, QString::fromLatin1(central::kVersaoLocalSelect), central::versaolocal(),
          central::versaolocalUpdates())) {}

ModuleUpdate::~ModuleUpdate() = default;

QString ModuleUpdate::missingProgramMessage() {
  return QStringLiteral("Programa a Actualizar não existe nesta localização");
}

QString ModuleUpdate::failedUpdateMessage() {
  return QStringLiteral("A sua Actualização de Versão falhou, Contacte um Técnico");
}

void ModuleUpdate::refreshInstalledRows() {
  versao_->close();
  versao_->setParam(QStringLiteral("XCompStr"), identity_.computerName);
  versao_->open();
}

bool ModuleUpdate::locateInstalledRow(const QString& updateCode) {
  return versao_->locate({kCompName, kDescProg}, {identity_.computerName, updateCode});
}

bool ModuleUpdate::installedRowStored(const QString& updateCode) const {
  Query rows(connection_, QString::fromLatin1(central::kVersaoLocalSelect),
             &central::versaolocal());
  rows.setParam(QStringLiteral("XCompStr"), identity_.computerName);
  rows.open();
  return rows.locate({kCompName, kDescProg}, {identity_.computerName, updateCode});
}

StepResult ModuleUpdate::FindVersaoServidor(const QString& updateCode) {
  if (identity_.stationType != QLatin1String("P")) return StepResult::Done;

  // Both read again at every click: a version published meanwhile counts now.
  versaoGeral_->close();
  versaoGeral_->open();
  refreshInstalledRows();

  if (!versaoGeral_->locate({kDescProg}, {updateCode})) return StepResult::Done;
  const QString publishedVersion = versaoGeral_->text(kVersao).left(6);
  const QVariant publishedAt = versaoGeral_->value(kDataHora);  // NULL stays NULL
  const QString sourceFolder = versaoGeral_->text(kServidor);

  if (!locateInstalledRow(updateCode)) {
    versao_->append();
    versao_->setField(kCompName, identity_.computerName);
    versao_->setField(kDescProg, updateCode);
    // Another menu of this computer may be creating the same row: the
    // creation takes turns with it and happens only while the row is missing.
    versao_->applyUpdatesInTurn(
        QStringLiteral("VERSAOLOCAL|%1|%2").arg(identity_.computerName, updateCode),
        [&] { return !installedRowStored(updateCode); });
    refreshInstalledRows();
  }

  // The installed column may hold fewer characters than the published text:
  // compared whole, a longer version would differ from its own recorded copy
  // and be copied again at every click.
  const QString installable = publishedVersion.left(central::versaolocal().column(kVersao)->width);
  const bool installed = locateInstalledRow(updateCode);
  const bool current = installed && versao_->text(kVersao) == installable;
  qCInfo(lcUpdate).noquote() << QStringLiteral("%1: instalada \"%2\", publicada \"%3\"%4")
                                    .arg(updateCode, installed ? versao_->text(kVersao) : QString(),
                                         publishedVersion,
                                         current ? QStringLiteral(", sem cópia") : QString());
  if (current) return StepResult::Done;

  switch (CopiarFicheiro(sourceFolder, updateCode)) {
    case StepResult::Done:
      break;
    case StepResult::Stopped:
      // The old program is started all the same.
      prompter_.beep();
      prompter_.message(failedUpdateMessage());
      return StepResult::Done;
    case StepResult::Cancelled:
      return StepResult::Cancelled;
  }

  // Start-up refuses computer names longer than COMP_NAME, so the row is
  // there; without it there would be nothing to record the copy on.
  if (!installed) return StepResult::Done;
  versao_->edit();
  versao_->setField(kDataHora, publishedAt);
  versao_->setField(kVersao, publishedVersion);
  versao_->applyUpdates();
  versao_->close();
  return StepResult::Done;
}

StepResult ModuleUpdate::CopiarFicheiro(const QString& sourceFolder, const QString& updateCode) {
  state_.launchFailureFlag = 0;
  const Module* module = ModuleCatalogue::byUpdateCode(updateCode);
  // SERVIDOR is expected to end with its separator: none is added.
  const QString source = root_.resolve(sourceFolder + (module ? module->copiedFile : QString()));
  if (!QFileInfo(source).isFile()) {
    qCWarning(lcUpdate).noquote() << updateCode << "não copiado:" << source << "não existe";
    prompter_.beep();
    prompter_.message(missingProgramMessage());
    state_.launchFailureFlag = 1;
    return StepResult::Stopped;
  }

  const QString programs = root_.programsFolder();
  // Without the folder the routine would write a file named like it.
  if (!QFileInfo(programs).isDir())
    throw FileCopyError(FileCopyError::Kind::Create, programs,
                        QStringLiteral("a pasta dos programas não existe"));
  FileCopy copy;
  copy.setProgress(progress_);
  QElapsedTimer timer;
  timer.start();
  bool copied = false;
  try {
    copied = copy.copy(source, programs, nameInProgramsFolder(module));
  } catch (const std::exception& e) {
    qCWarning(lcUpdate).noquote() << updateCode << "cópia falhou:" << QString::fromUtf8(e.what());
    throw;
  }
  if (!copied) {
    qCInfo(lcUpdate).noquote() << updateCode << "cópia cancelada pelo utilizador";
    return StepResult::Cancelled;
  }
  qCInfo(lcUpdate).noquote() << QStringLiteral("%1: %2 bytes copiados de %3 em %4 s")
                                    .arg(updateCode)
                                    .arg(QFileInfo(source).size())
                                    .arg(source)
                                    .arg(double(timer.elapsed()) / 1000.0, 0, 'f', 3);
  return StepResult::Done;
}

}  // namespace qs
