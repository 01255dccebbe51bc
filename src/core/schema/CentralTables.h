#pragma once

#include "db/TableDef.h"

namespace qs {

// The seven central tables the menu touches, each described once: every
// column with its type, width and the upgrade step that adds it.
namespace central {

const TableDef& empresas();
const TableDef& utilempr();
const TableDef& utilpassword();
const TableDef& paramutil();
const TableDef& versao();
const TableDef& versaolocal();
const TableDef& actualVersao();

// All seven, in the order above.
QVector<const TableDef*> allTables();

}  // namespace central
}  // namespace qs
