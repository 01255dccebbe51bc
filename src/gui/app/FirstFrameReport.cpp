#include "app/FirstFrameReport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <cstdio>

namespace qs {

bool FirstFrameReport::asked() {
  return qEnvironmentVariable("QUILLETSOFT_REPORT_FIRST_FRAME") == QLatin1String("1");
}

FirstFrameReport::FirstFrameReport(QWidget* window, std::function<bool()> shown)
    : QObject(window), window_(window), shown_(std::move(shown)) {
  window_->installEventFilter(this);
}

bool FirstFrameReport::eventFilter(QObject* watched, QEvent* event) {
  // The native window exists once the widget is shown; its exposure paints
  // the whole window at once, without an update request.
  if (watched == window_ && event->type() == QEvent::Show && window_->windowHandle())
    window_->windowHandle()->installEventFilter(this);
  // Both events paint the window's backing store and flush it to the screen
  // while they are handled, once the window is exposed. The line is printed
  // from the event queue, so after that.
  const QWindow* native = window_->windowHandle();
  const bool paints = native && native->isExposed() &&
                      ((watched == window_ && event->type() == QEvent::UpdateRequest) ||
                       (watched == native && event->type() == QEvent::Expose));
  if (paints && !reported_ && shown_()) {
    reported_ = true;
    QMetaObject::invokeMethod(
        this,
        [] {
          std::puts("first-frame");
          std::fflush(stdout);
          QCoreApplication::quit();
        },
        Qt::QueuedConnection);
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace qs
