#pragma once

#include <QDir>
#include <QString>
#include <QtGlobal>

namespace qs::platformdefaults {

// What differs from one system to another, in one place:
// - what a station has unless its settings say otherwise: the station root,
//   and the ODBC driver the sqlserver engine speaks through (Windows:
//   Microsoft's current driver; elsewhere FreeTDS, as Debian's tdsodbc
//   registers it);
// - the name and major version of the libpq file Qt's PostgreSQL driver
//   loads (QLibrary's name, without "lib" and the suffix elsewhere);
// - whether the forms ask for the fonts they name before their metric
//   stand-ins (Windows has them; Linux has the stand-ins);
// - the program that opens an address in the system's default browser.
#ifdef Q_OS_WIN
inline constexpr const char* kStationRoot = "C:\\QuilletSoft";
inline constexpr const char* kOdbcDriver = "ODBC Driver 18 for SQL Server";
inline constexpr const char* kLibPq = "libpq";
inline constexpr int kLibPqVersion = -1;
inline constexpr bool kNamedFontsFirst = true;
// Explorer hands an address to the default browser; the one of the
// system's own folder, never one found on the search path.
inline QString systemBrowser() {
  return QDir(QDir::fromNativeSeparators(qEnvironmentVariable("SystemRoot", "C:\\Windows")))
      .filePath(QStringLiteral("explorer.exe"));
}
#else
inline constexpr const char* kStationRoot = "/opt/QuilletSoft";
inline constexpr const char* kOdbcDriver = "FreeTDS";
inline constexpr const char* kLibPq = "pq";
inline constexpr int kLibPqVersion = 5;
inline constexpr bool kNamedFontsFirst = false;
#ifdef Q_OS_MACOS
inline QString systemBrowser() { return QStringLiteral("open"); }
#else
inline QString systemBrowser() { return QStringLiteral("xdg-open"); }
#endif
#endif

}  // namespace qs::platformdefaults
