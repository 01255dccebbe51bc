#pragma once

#include <QSqlDatabase>
#include <QVariantMap>
#include <functional>
#include <memory>

#include "db/DbError.h"
#include "db/Engine.h"

namespace qs {

// Named parameters of a statement, without the leading colon: {"WUtil", "ANA"}.
using Params = QVariantMap;

// One open database connection. Every failure is a DbError carrying the
// engine's own text. Not copyable; closes when destroyed.
//
// A connection the server has lost (a server restart, a killed session) is
// opened again by the next action that finds it lost, once; only when the
// reopening fails does the action fail, with the server's reason. An action
// lost on its way is run again only when it cannot have changed anything (a
// read): a write, a batch or a commit whose answer did not come back fails
// with DbError::lostDuringCommandText(), and the next action reconnects.
// Inside a transaction nothing is reopened: the work of the transaction is
// gone, and its failure is reported.
class Connection {
 public:
  // Opens the database; throws DbError with the engine's text when it fails.
  // A failure that may pass (a server that did not answer in time, had no
  // free session) is tried again after a short pause, within the login
  // timeout.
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

  // Another connection to the same database with the same login, for work
  // that runs on another thread: it belongs to the thread that calls this
  // and must be used and destroyed there. May be called from any thread
  // while this connection is idle. Throws DbError as open() does.
  std::unique_ptr<Connection> openAnother() const;
  // The same, its lock waits bound by `lockTimeoutSeconds` instead
  // (ConnectionParams::kNoLockTimeout: not bound).
  std::unique_ptr<Connection> openAnother(int lockTimeoutSeconds) const;

  // Runs `action`, a read on database() that changes nothing. When it fails
  // because the connection was lost, outside a transaction, the connection
  // is opened again and `action` runs once more. Other failures are
  // rethrown.
  void runRead(const std::function<void()>& action);
  // Runs `action`, which may change data, once and never again: when the
  // connection is lost while it runs, it fails with lostDuringCommandText()
  // and the engine's text, and the next action opens the connection again.
  // A connection found lost before it is sent is opened again first.
  void runWrite(const std::function<void()>& action);

  // One statement with named parameters, no result.
  void execute(const QString& sql, const Params& params = {});
  // Several statements as one batch, no result, no parameters.
  void executeBatch(const QString& text);
  // The same for a NUL-terminated UTF-8 text, handed to the engine as it is.
  void executeUtf8Batch(const char* text);

  // How many characters a text column of `table` keeps, as the database
  // declares it now: 0 where it keeps any length (SQLite, an unbounded
  // type); `declared` where the database does not say. Throws DbError.
  int textColumnWidth(const QString& table, const QString& column, int declared);

  // A transaction is not nested: begin() inside one throws DbError.
  // `statement`, when given, begins it in place of the driver's own begin
  // (the dialect's turnBegin()).
  void begin(const QString& statement = {});
  void commit();
  void rollback();
  // Inside a transaction begun with the dialect's turnBegin(): takes the
  // engine's lock of `resource`, held until the transaction ends, so that
  // every transaction naming the same resource, on any connection of any
  // program, takes its turn after the one before has ended. A resource
  // starts with the table it guards ("PARAMUTIL|PC-01|CONTAB"), which a
  // wait that runs out names.
  void takeTurn(const QString& resource);

  // Whether `table` has an index, whatever its name, whose first column is
  // `column`: what finds a row by that column without reading the table.
  // Throws DbError.
  bool hasIndexLeadingWith(const QString& table, const QString& column);

 private:
  Connection(std::unique_ptr<Engine> engine, QString connectionName, ConnectionParams params);
  // Opens the same database again on the same QSqlDatabase, so that every
  // query made on database() afterwards reaches it. Throws DbError.
  void reopen();
  // Where `sql` runs on this connection, for its errors.
  DbError::Place place(const QString& sql) const;
  // Before an action: a connection that could not be opened again at the
  // last action, or that the server is known to have closed since, is
  // opened again. Never inside a transaction.
  void reopenIfLost();
  // After `e` ended an action: true when the connection no longer reaches
  // its database; it is then closed, so that the next action reopens it.
  bool lostBy(const DbError& e);

  std::unique_ptr<Engine> engine_;
  ConnectionParams params_;  // without the password, which is kept apart
  QString password_;         // in memory only, for openAnother()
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
