#pragma once

#include <QString>

namespace qs {

// Watches one file copy: told when it begins, after every piece and when it
// ends, and may break it off. The core knows only this; the menu shows it in
// a dialog.
class CopyProgress {
 public:
  virtual ~CopyProgress() = default;
  // A copy of `total` bytes into the file named `fileName` begins.
  virtual void begin(const QString& fileName, qint64 total) = 0;
  // `done` of `total` bytes are written. Returning false breaks the copy off.
  virtual bool advance(qint64 done, qint64 total) = 0;
  // The copy has ended, whatever the outcome.
  virtual void end() = 0;
};

}  // namespace qs
