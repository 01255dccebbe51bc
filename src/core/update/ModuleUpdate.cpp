#include "update/ModuleUpdate.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include "db/CachedQuery.h"
#include "log/LogCategories.h"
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
QString nameInProgramsFolder(const Module& module) {
  if (module.copiedFile.compare(module.startedFile, Qt::CaseInsensitive) != 0) return {};
  return module.startedFile;
}

// Whether the installed row holds the published version. `width` is what
// VERSAOLOCAL.VERSAO keeps (0: any length). Where it keeps the whole text the
// texts decide, and a changed DATAHORA alone is no new version. Where it cut
// the published text, or holds a text that fills it and may be the cut of a
// longer one (1.4.10 kept as 1.4.1 does not tell from 1.4.1), the texts
// alone cannot tell: the published DATAHORA must be the one recorded too.
bool isInstalled(const QString& published, const QDateTime& publishedAt, const QString& installed,
                 const QDateTime& installedAt, int width) {
  const QString kept = width > 0 ? published.left(width) : published;
  if (installed != kept) return false;
  const bool textTells = width <= 0 || (published.size() <= width && installed.size() < width);
  if (textTells) return true;
  // The recorded DATAHORA is the published one as the installed column
  // stores it, which may round it (SQL Server's datetime to 1/300 s): within
  // a second it is the same publication.
  if (!publishedAt.isValid() || !installedAt.isValid())
    return publishedAt.isValid() == installedAt.isValid();
  return qAbs(installedAt.msecsTo(publishedAt)) < 1000;
}

}  // namespace

ModuleUpdate::ModuleUpdate(Connection& connection, const StationIdentity& identity,
                           const StationRoot& root, Prompter& prompter)
    : connection_(connection),
      identity_(identity),
      root_(root),
      prompter_(prompter),
      installedTable_(central::versaolocal()),
      versaoGeral_(std::make_unique<Query>(
          connection, QString::fromLatin1(central::kVersaoGeralSelect), &central::versao())),
      versao_(std::make_unique<CachedQuery>(connection,
                                            QString::fromLatin1(central::kVersaoLocalSelect),
                                            installedTable_, central::versaolocalUpdates())) {}

ModuleUpdate::~ModuleUpdate() = default;

QString ModuleUpdate::missingProgramMessage() {
  return QStringLiteral("Programa a Actualizar não existe nesta localização");
}

QString ModuleUpdate::failedUpdateMessage() {
  return QStringLiteral("A sua Actualização de Versão falhou, Contacte um Técnico");
}

void ModuleUpdate::learnInstalledWidth() {
  if (installedWidthKnown_) return;
  for (ColumnDef& column : installedTable_.columns) {
    if (column.name != kVersao) continue;
    column.width = connection_.textColumnWidth(installedTable_.name, kVersao, column.width);
    qCDebug(lcUpdate).noquote() << "VERSAOLOCAL.VERSAO guarda"
                                << (column.width > 0 ? QString::number(column.width)
                                                     : QStringLiteral("qualquer número de"))
                                << "caracteres";
  }
  installedWidthKnown_ = true;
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

UpdateResult ModuleUpdate::FindVersaoServidor(const Module& module) {
  if (identity_.stationType != QLatin1String("P")) return {};
  const QString& updateCode = module.updateCode;

  learnInstalledWidth();
  // Both read again at every click: a version published meanwhile counts now.
  versaoGeral_->close();
  versaoGeral_->open();
  refreshInstalledRows();

  if (!versaoGeral_->locate({kDescProg}, {updateCode})) return {};
  // The whole text: a cut one would take 1.4.100 and 1.4.101 for one version.
  const QString publishedVersion = versaoGeral_->text(kVersao);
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

  const bool installed = locateInstalledRow(updateCode);
  const bool current =
      installed &&
      isInstalled(publishedVersion, versaoGeral_->dateTime(kDataHora), versao_->text(kVersao),
                  versao_->dateTime(kDataHora), installedTable_.column(kVersao)->width);
  qCInfo(lcUpdate).noquote() << QStringLiteral("%1: instalada \"%2\", publicada \"%3\"%4")
                                    .arg(updateCode, installed ? versao_->text(kVersao) : QString(),
                                         publishedVersion,
                                         current ? QStringLiteral(", sem cópia") : QString());
  if (current) return {};

  const StepResult copied = CopiarFicheiro(sourceFolder, module);
  switch (copied) {
    case StepResult::Done:
      break;
    case StepResult::Stopped:
      // The old program is started all the same.
      prompter_.beep();
      prompter_.message(failedUpdateMessage());
      return {StepResult::Done, copied};
    case StepResult::Cancelled:
      return {StepResult::Cancelled, copied};
  }

  // Start-up refuses computer names longer than COMP_NAME, so the row is
  // there; without it there would be nothing to record the copy on.
  if (!installed) return {StepResult::Done, copied};
  versao_->edit();
  versao_->setField(kDataHora, publishedAt);
  versao_->setField(kVersao, publishedVersion);  // cut to what the column keeps
  versao_->applyUpdates();
  versao_->close();
  return {StepResult::Done, copied};
}

StepResult ModuleUpdate::CopiarFicheiro(const QString& sourceFolder, const Module& module) {
  const QString& updateCode = module.updateCode;
  // SERVIDOR is expected to end with its separator: none is added.
  const QString source = root_.resolve(sourceFolder + module.copiedFile);
  if (!QFileInfo(source).isFile()) {
    qCWarning(lcUpdate).noquote() << updateCode << "não copiado:" << source << "não existe";
    prompter_.beep();
    prompter_.message(missingProgramMessage());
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
