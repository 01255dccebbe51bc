#pragma once

#include <QSqlDatabase>
#include <QVariantMap>
#include <functional>
#include <memory>

#include "db/Engine.h"

namespace qs {

// Named parameters of a statement, without the leading colon: {"WUtil", "ANA"}.
using Params = QVariantMap;

// One open database connection. Every failure is a DbError carrying the
// engine's own text. Not copyable; closes when destroyed.
//
// A connection the server has lost (a server restart, a killed session) is
// opened again by the next action that finds it lost, once, and that action
// runs again; only when the reopening fails does the action fail, with the
// server's reason. Inside a transaction nothing is reopened: the work of the
// transaction is gone, and its failure is reported.
class Connection {
 public:
  // Opens the database; throws DbError with the engine's text when it fails.
  static std::unique_ptr<Connection> open(const ConnectionParams& params);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  const Engine& engine() const { return *engine_; }
  // What it was opened with, without the password.
  const ConnectionParams& params() const { return params_; }
  const Dialect& dialect() const { return *engine_; }
  QSqlDatabase database() const;
  bool inTransaction() const { return inTransaction_; }

  // Runs `action`, which works on database(); when it fails with a DbError
  // because the connection was lost, outside a transaction, reopens the
  // connection and runs `action` once more. Every other failure is rethrown.
  void run(const std::function<void()>& action);

  // One statement with named parameters, no result.
  void execute(const QString& sql, const Params& params = {});
  // Several statements as one batch, no result, no parameters.
  void executeBatch(const QString& text);

  // A transaction is not nested: begin() inside one throws DbError.
  // `statement`, when given, begins it in place of the driver's own begin
  // (the dialect's turnBegin()).
  void begin(const QString& statement = {});
  void commit();
  void rollback();

 private:
  Connection(std::unique_ptr<Engine> engine, QString connectionName, ConnectionParams params);
  // Opens the same database again on the same QSqlDatabase, so that every
  // query made on database() afterwards reaches it. Throws DbError.
  void reopen();

  std::unique_ptr<Engine> engine_;
  ConnectionParams params_;  // without the password: the driver keeps its own
  QString connectionName_;
  QSqlDatabase db_;
  bool inTransaction_ = false;
};

// Rolls back in its destructor unless committed.
class Transaction {
 public:
  explicit Transaction(Connection& connection, const QString& beginStatement = {});
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit();

 private:
  Connection& connection_;
  bool done_ = false;
};

}  // namespace qs
