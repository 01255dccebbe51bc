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
  // The lines of the file, read and decoded as the station's text files
  // are. Throws a backup Error with the file system's reason when it cannot be
  // read.
  static QStringList read(const QString& path);

  // The batches of the script's lines in order, each its lines joined by
  // line ends; a batch of blanks only (before the first GO, between two,
  // after the last) is left out.
  static QStringList batches(const QStringList& lines);

  // Runs the batches one after the other, outside any transaction (backup
  // statements refuse to run inside one), and returns when the last has
  // finished; the first failure ends the run with its DbError. The batches
  // run on a thread of their own, on a connection of their own made there
  // with `connection`'s login (Connection::openAnother) and closed when
  // they end; meanwhile this thread's events go on being delivered (paints,
  // timers), so a window stays painted. What the user may do meanwhile is
  // the caller's business; `connection` itself must stay idle until this
  // returns. A batch is never run twice: one whose connection went while it
  // ran fails with DbError::lostDuringCommandText().
  static void run(Connection& connection, const QStringList& batches);
};

}  // namespace qs
