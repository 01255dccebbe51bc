#pragma once

#include <QString>
#include <QStringList>

#include "modules/ModuleCatalogue.h"

namespace qs {

// The station root and the paths below it.
class StationRoot {
 public:
  explicit StationRoot(QString path) : path_(std::move(path)) {}
  // `--root DIR` from the arguments, else QUILLETSOFT_ROOT, else the platform
  // default (C:\QuilletSoft on Windows, /opt/QuilletSoft elsewhere).
  static StationRoot fromArguments(const QStringList& arguments);
  // The folder given (the value of --root), else as fromArguments.
  static StationRoot fromOption(const QString& rootOption);

  QString path() const { return path_; }
  QString programsFolder() const;                   // <root>/Programas
  QString layoutsFolder() const;                    // <root>/Programas/Layouts
  QString moduleFolder(ModuleFolder folder) const;  // one of the two above
  QString stationFolder() const;                    // <root>/Programas/Computador
  QString computerNameFile() const;                 // .../Computador.txt
  QString stationTypeFile() const;                  // .../TipoComputador.txt
  QString backupCommandsFile() const;               // .../Copias.Txt
  QString aliasFile() const;                        // <root>/Aliases.cfg
  QString settingsFile() const;                     // <root>/Menu.ini
  // An absolute path as it stands; a relative one below the root.
  QString resolve(const QString& path) const;

 private:
  QString path_;
};

}  // namespace qs
