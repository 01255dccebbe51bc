#pragma once

#include <QString>
#include <QStringList>

namespace qs {

class Connection;

// The backup script: a text of SQL statements run on the central connection.
// A line that holds only GO (any letter case, blanks around it) ends a batch,
// as the engines' own command-line tools read scripts; a script without such
// a line is one batch.
class BackupScript {
 public:
  // The whole file, decoded as the station's text files are. Throws
  // BackupError with the file system's reason when it cannot be read.
  static QString read(const QString& path);

  // The batches of `script` in order, each as written; a batch of blanks
  // only (before the first GO, between two, after the last) is left out.
  static QStringList batches(const QString& script);

  // Runs the batches one after the other, outside any transaction (backup
  // statements refuse to run inside one), and returns when the last has
  // finished; the first failure ends the run with its DbError. The server
  // works on a thread of its own while this thread's events go on being
  // delivered (paints, timers), so a window stays painted; keeping the
  // user's input away meanwhile is the caller's business, and nothing else
  // may use the connection until this returns.
  static void run(Connection& connection, const QStringList& batches);
};

}  // namespace qs
