#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace qs {

// With QUILLETSOFT_REPORT_FIRST_FRAME=1 in the environment a program prints
// "first-frame" and ends once its window has painted a frame, and put it on
// the screen, while `shown()` holds: the moment a user first sees the window
// as it is meant to be. The start-up benchmark times that moment, for the menu
// and for its baseline alike.
class FirstFrameReport : public QObject {
 public:
  static bool asked();

  // Watches `window`, whose child it becomes.
  FirstFrameReport(QWidget* window, std::function<bool()> shown);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
  std::function<bool()> shown_;
  bool reported_ = false;
};

}  // namespace qs
