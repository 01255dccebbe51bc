#pragma once

#include <QDate>
#include <QObject>
#include <QString>

#include "db/Connection.h"

namespace qs {

// The statements on the version row (EMPRESA 9999, PROGRAMA 'MENUGER') and the
// statement sets of the upgrade steps, all on the central connection. The
// workstation build creates it as TDTVERSAOPS, the server build as
// TDTVERSAOGERAL.
class SchemaModule : public QObject {
  Q_OBJECT

 public:
  explicit SchemaModule(QObject* parent = nullptr);

  void setConnection(Connection* connection) { connection_ = connection; }
  Connection* connection() const { return connection_; }

  // TESTACTUAL_VERSAO: creates ACTUAL_VERSAO when missing and the version row
  // with "01.000" when missing.
  void testActualVersao();
  // ACTUAL_VERSAO: the first 6 characters of VERSAO of the version row
  // (empty for an empty or NULL VERSAO).
  QString readStoredVersion();

 private:
  Connection* connection_ = nullptr;
};

class TDTVERSAOPS : public SchemaModule {
  Q_OBJECT
 public:
  using SchemaModule::SchemaModule;
};

class TDTVERSAOGERAL : public SchemaModule {
  Q_OBJECT
 public:
  using SchemaModule::SchemaModule;
};

// Start-up's version comparison: character codes, a prefix is the smaller.
bool versionIsGreater(const QString& left, const QString& right);

}  // namespace qs
