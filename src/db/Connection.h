#pragma once

#include <QSqlDatabase>
#include <QVariantMap>
#include <memory>

#include "db/Engine.h"

namespace qs {

// Named parameters of a statement, without the leading colon: {"WUtil", "ANA"}.
using Params = QVariantMap;

// One open database connection. Every failure is a DbError carrying the
// engine's own text. Not copyable; closes when destroyed.
class Connection {
 public:
  // Opens the database; throws DbError with the engine's text when it fails.
  static std::unique_ptr<Connection> open(const ConnectionParams& params);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  const Engine& engine() const { return *engine_; }
  const Dialect& dialect() const { return *engine_; }
  QSqlDatabase database() const;
  bool inTransaction() const { return inTransaction_; }

  // One statement with named parameters, no result.
  void execute(const QString& sql, const Params& params = {});
  // Several statements as one batch, no result, no parameters.
  void executeBatch(const QString& text);

  // A transaction is not nested: begin() inside one throws DbError.
  void begin();
  void commit();
  void rollback();

 private:
  Connection(std::unique_ptr<Engine> engine, QString connectionName);

  std::unique_ptr<Engine> engine_;
  QString connectionName_;
  QSqlDatabase db_;
  bool inTransaction_ = false;
};

// Rolls back in its destructor unless committed.
class Transaction {
 public:
  explicit Transaction(Connection& connection);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit();

 private:
  Connection& connection_;
  bool done_ = false;
};

}  // namespace qs
