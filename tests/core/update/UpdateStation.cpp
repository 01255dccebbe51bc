#include "UpdateStation.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <stdexcept>

#include "CentralSchema.h"
#include "db/Query.h"
#include "modules/ModuleCatalogue.h"
#include "schema/CentralTables.h"

namespace qs {
namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
    throw std::runtime_error(qPrintable("cannot write " + path));
}

const Module& moduleOf(const QString& code) {
  const Module* module = ModuleCatalogue::byUpdateCode(code);
  if (!module) throw std::runtime_error(qPrintable("no module " + code));
  return *module;
}

}  // namespace

UpdateStation::UpdateStation(const QString& engine) : db(engine), root(db.root()) {
  CentralSchema::create(db.connection(), 9, true);
  QDir().mkpath(programs());
  QDir().mkpath(share());
}

QString UpdateStation::share() const { return root.resolve(QStringLiteral("Partilha")); }

void UpdateStation::publish(const QString& code, const QString& version, const QString& servidor,
                            const QVariant& at) {
  db.connection().execute(
      QStringLiteral("INSERT INTO VERSAO (DESC_PROG, DATAHORA, SERVIDOR, VERSAO) "
                     "VALUES (:Code, :At, :Servidor, :Versao)"),
      {{"Code", code}, {"At", at}, {"Servidor", servidor}, {"Versao", version}});
}

void UpdateStation::install(const QString& code, const QString& version, const QVariant& at) {
  db.connection().execute(
      QStringLiteral("INSERT INTO VERSAOLOCAL (COMP_NAME, DESC_PROG, DATAHORA, SERVIDOR, VERSAO) "
                     "VALUES (:Comp, :Code, :At, NULL, :Versao)"),
      {{"Comp", identity.computerName}, {"Code", code}, {"At", at}, {"Versao", version}});
}

void UpdateStation::installOldProgram(const QString& code) {
  const Module& module = moduleOf(code);
  writeFile(QDir(root.moduleFolder(module.folder)).filePath(module.startedFile),
            "old " + module.startedFile.toLatin1());
}

void UpdateStation::putOnShare(const QString& code, const QByteArray& bytes) {
  writeFile(QDir(share()).filePath(moduleOf(code).copiedFile), bytes);
}

QStringList UpdateStation::programFiles() const {
  QStringList files;
  QDirIterator it(programs(), QDir::Files | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) files << QDir(programs()).relativeFilePath(it.next());
  files.sort();
  return files;
}

QByteArray UpdateStation::programBytes(const QString& relativePath) const {
  QFile file(QDir(programs()).filePath(relativePath));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList UpdateStation::installedRows() {
  auto other = db.openAnother();
  Query q(*other, QStringLiteral("SELECT * FROM VERSAOLOCAL WHERE COMP_NAME = :Comp"),
          &central::versaolocal());
  q.setParam(QStringLiteral("Comp"), identity.computerName);
  q.open();
  QStringList rows;
  for (int r = 0; r < q.rowCount(); ++r) {
    q.setCurrentRow(r);
    rows << QStringList{q.text("DESC_PROG"), q.text("VERSAO"),
                        q.dateTime("DATAHORA").toString(Qt::ISODate)}
                .join('|');
  }
  rows.sort();
  return rows;
}

ModuleUpdate& UpdateStation::update() {
  if (!update_) update_ = std::make_unique<ModuleUpdate>(db.connection(), identity, root, prompter);
  return *update_;
}

}  // namespace qs
