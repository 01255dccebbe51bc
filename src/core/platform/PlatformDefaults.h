#pragma once

#include <QtGlobal>

namespace qs::platformdefaults {

// What a station has unless its settings say otherwise, on each system: the
// station root, and the ODBC driver the sqlserver engine speaks through
// (Windows: Microsoft's current driver; elsewhere FreeTDS, as Debian's
// tdsodbc registers it).
#ifdef Q_OS_WIN
inline constexpr const char* kStationRoot = "C:\\QuilletSoft";
inline constexpr const char* kOdbcDriver = "ODBC Driver 18 for SQL Server";
#else
inline constexpr const char* kStationRoot = "/opt/QuilletSoft";
inline constexpr const char* kOdbcDriver = "FreeTDS";
#endif

}  // namespace qs::platformdefaults
