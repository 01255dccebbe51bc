#pragma once

#include <QByteArray>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

namespace qs {

class Connection;

// The backup script: a text of SQL statements run on the central connection.
// A line that holds only GO (any letter case, blanks around it) ends a batch,
// as the engines' own command-line tools read scripts; a script without such
// a line is one batch.
//
// A script may be tens of megabytes, so it is held once: its batches are the
// file's own bytes, made UTF-8 where the file is (the bytes as they were read,
// in place) and each ended by a NUL, so that an engine takes a batch from the
// buffer as it stands. Nothing of it is kept once the script is destroyed.
class BackupScript {
 public:
  // The script at `path`, read and decoded as the station's text files
  // are. Throws a backup Error with the file system's reason when it cannot be
  // read.
  static BackupScript read(const QString& path);
  // The script of the bytes of a file.
  static BackupScript fromBytes(QByteArray bytes);

  // The batches in order, each its lines joined by line ends; a batch of
  // blanks only (before the first GO, between two, after the last) is left
  // out.
  qsizetype batchCount() const { return batches_.size(); }
  // Batch `index` as UTF-8, ended by a NUL; valid while the script lives.
  const char* batchText(qsizetype index) const;
  // All of them as texts.
  QStringList batches() const;

  // Runs the batches one after the other, outside any transaction (backup
  // statements refuse to run inside one), and returns when the last has
  // finished; the first failure ends the run with its DbError. The batches
  // run on a thread of their own, on a connection of their own made there
  // with `connection`'s login (Connection::openAnother) that waits for locks
  // as long as they are held, since the run waits until the server has
  // finished, and that is closed when they end; meanwhile this thread's
  // events go on being delivered (paints, timers), so a window stays
  // painted. What the user may do meanwhile is the caller's business;
  // `connection` itself must stay idle until this returns. A batch is never
  // run twice: one whose connection went while it ran fails with
  // DbError::lostDuringCommandText().
  void run(Connection& connection) const;

 private:
  QByteArray text_;                               // the batches, each ended by a NUL
  QVector<QPair<qsizetype, qsizetype>> batches_;  // start and length in text_
};

}  // namespace qs
