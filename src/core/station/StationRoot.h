#pragma once

#include <QString>
#include <QStringList>

#include "modules/ModuleCatalogue.h"

namespace qs {

// The station root and the paths below it.
class StationRoot {
 public:
  explicit StationRoot(QString path) : path_(std::move(path)) {}
  // The variable that names the root when --root does not; the menu gives
  // it to the modules it starts.
  static constexpr auto kEnvironmentVariable = "QUILLETSOFT_ROOT";
  // The programs' option that names the root: --root DIR or --root=DIR.
  static QString optionName() { return QStringLiteral("root"); }
  // The value of that option in a program's arguments (the program's name
  // first), read by Qt's command-line parser as the menu's own command line
  // reads it; other options are let through. Empty when it is not given.
  static QString optionValue(const QStringList& arguments);
  // The folder given (the value of --root), else QUILLETSOFT_ROOT, else the
  // platform default (C:\QuilletSoft on Windows, /opt/QuilletSoft elsewhere).
  static StationRoot fromOption(const QString& rootOption);
  // The platform default, as the system writes it (for help texts).
  static QString defaultPath();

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
