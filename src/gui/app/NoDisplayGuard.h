#pragma once

#include <QString>
#include <QtGlobal>

namespace qs {

// While it lives, a window that cannot be opened for want of a display ends
// the program with one line on stderr, naming the program and what was
// missing, and exit code 1, instead of Qt's several lines and an abort. Qt's
// platform messages while it lives are kept for that line and not printed.
// Made before the QApplication, gone once it stands.
class NoDisplayGuard {
 public:
  explicit NoDisplayGuard(const QString& programName);
  ~NoDisplayGuard();
  NoDisplayGuard(const NoDisplayGuard&) = delete;
  NoDisplayGuard& operator=(const NoDisplayGuard&) = delete;

  // The line said when the window cannot be opened, `platformText` being
  // what Qt's platform plugin said last (may be empty).
  static QString message(const QString& programName, const QString& platformText);

 private:
  static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text);

  QtMessageHandler previous_;
};

}  // namespace qs
