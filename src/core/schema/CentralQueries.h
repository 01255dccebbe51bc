#pragma once

#include <QString>
#include <QStringList>

#include "db/CachedQuery.h"

namespace qs::central {

// The statements through which the menu reads and writes the central tables.
// `serverBuild`: the server build reads EMPRESAS only up to SERVERNAME and
// writes it only up to GESVENDAS.

QString empresasSelect(bool serverBuild);
// The columns the EMPRESAS query reads.
QStringList empresasColumns(bool serverBuild);
UpdateSql empresasUpdates(bool serverBuild);  // UpEmpresasSQL

inline constexpr auto kUtilemprSelect =
    "Select * from UTILEMPR Where UTIL = :WUtil Order By EMPNOME";
inline constexpr auto kUtilpasswordSelect =
    "Select UTIL, EMPRESA, BDUSERNAME, BDPASSWORD from UTILPASSWORD "
    "Where Util = :WUtil and Empresa = :WEmpNro";
inline constexpr auto kParamutilSelect = "Select * from PARAMUTIL\nWhere Comp_Name=:XCompStr";
inline constexpr auto kVersaoGeralSelect = "Select * From VERSAO ";
inline constexpr auto kVersaoLocalSelect = "Select * From VERSAOLOCAL\nWhere Comp_Name=:XCompStr";

UpdateSql paramutilUpdates();    // UpParamUtilSQL
UpdateSql versaolocalUpdates();  // UPVERSAO

// ALTEREMP: widens the five MTBD... columns of EMPRESAS to VARCHAR(40);
// columns already that wide are left alone.
QString alterEmpresas(const Dialect& dialect);
// A query over the columns ALTEREMP alters that fails where ALTEREMP would
// fail for a missing table or column, and changes nothing.
QString alterEmpresasProbe();

// A click reads its company's EMPRESAS row again by EMPNRO. Without an index
// that leads with that column, every engine reads the whole table for it: a
// click would cost more with every company. Start-up makes this one where
// the table has none (of any name, a key's among them), and so does the
// central tables' script.
inline constexpr auto kEmpresasKeyTable = "EMPRESAS";
inline constexpr auto kEmpresasKeyColumn = "EMPNRO";
QString createEmpresasKeyIndex();

}  // namespace qs::central
