#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

#include "db/Connection.h"
#include "db/TableDef.h"

// Companies by the thousand for the benchmarks that measure the menu at size:
// EMPRESAS rows and one user's UTILEMPR rows with every column filled as a
// company's record holds it, written in one transaction.
namespace qs::CompanyRows {

// The user whose company list the UTILEMPR rows make. A function, so that a
// benchmark's own constants may be made from it before main.
inline QString user() { return QStringLiteral("BENCH"); }

// Company `number`'s name; zero-padded, so that the names order as the
// numbers do.
QString companyName(int number);
// A value for `column` of company `n` (from 1): texts of their usual length,
// a few blanks and NULLs, every type used.
QVariant empresasValue(const ColumnDef& column, int n);
// A UTILEMPR row of user() in company `n`: every module with its flag, place
// and hint; about a third of them shown.
QVariant utilemprValue(const ColumnDef& column, int n);

using ValueOf = QVariant (*)(const ColumnDef&, int);

// The columns of `table` that the database holds, in table order.
QVector<ColumnDef> presentColumns(Connection& c, const TableDef& table);
// Companies `first` to `first + count - 1` of `table`, each column's value
// from `valueOf`.
void fill(Connection& c, const TableDef& table, ValueOf valueOf, int first, int count);

// Whether `read` is `written` as a query reads it back: NULL as NULL, and
// each value of the type it was written with.
bool sameAsWritten(const QVariant& read, const QVariant& written);
// The bytes malloc has handed out and not had back, mmapped blocks included,
// after what it holds free is given back (Linux's malloc).
qint64 heapInUse();

}  // namespace qs::CompanyRows
