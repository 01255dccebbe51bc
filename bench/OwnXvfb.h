#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QStandardPaths>
#include <QString>

namespace qs {

// An X server of the benchmark's own on a display number it picks free, for
// as long as the object lives, its one screen `screen` wide and high, 24 bits
// deep; or, where the machine's displays are handed out, the one
// QS_BENCH_DISPLAY names (":5"), which is used as it is and left running.
class OwnXvfb {
 public:
  static bool installed() {
    return !givenDisplay().isEmpty() ||
           !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty();
  }
  static QString givenDisplay() { return qEnvironmentVariable("QS_BENCH_DISPLAY"); }

  bool start(QSize screen = QSize(800, 600)) {
    if (!givenDisplay().isEmpty()) {
      display_ = givenDisplay();
      return true;
    }
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) return false;
    process_.setProgram(xvfb);
    process_.setArguments({"-displayfd", "1", "-screen", "0",
                           QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                           "-nolisten", "tcp"});
    process_.setStandardErrorFile(QProcess::nullDevice());
    process_.start();
    QByteArray number;
    while (!number.contains('\n') && process_.waitForReadyRead(10000))
      number += process_.readAllStandardOutput();
    display_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    return number.contains('\n');
  }
  ~OwnXvfb() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    if (!process_.waitForFinished(5000)) process_.kill();
    process_.waitForFinished(5000);
  }
  QString display() const { return display_; }
  // `base` with Qt's X11 platform pointed at this server.
  QProcessEnvironment clientEnvironment(QProcessEnvironment base) const {
    base.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    base.insert(QStringLiteral("DISPLAY"), display_);
    base.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return base;
  }

 private:
  QProcess process_;
  QString display_;
};

}  // namespace qs
