#include "app/NoDisplayGuard.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qs {
namespace {

QString guardedProgram;
QString lastPlatformText;

}  // namespace

NoDisplayGuard::NoDisplayGuard(const QString& programName) {
  guardedProgram = programName;
  lastPlatformText.clear();
  previous_ = qInstallMessageHandler(&NoDisplayGuard::handle);
}

NoDisplayGuard::~NoDisplayGuard() { qInstallMessageHandler(previous_); }

QString NoDisplayGuard::message(const QString& programName, const QString& platformText) {
  QString why;
  bool named = true;  // a display was named, and what the plugin said of it helps
  const QString display = qEnvironmentVariable("DISPLAY");
  const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
  if (!platform.isEmpty())
    why = QStringLiteral("QT_QPA_PLATFORM=%1").arg(platform);
  else if (display.isEmpty() && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    why = QStringLiteral("a variável DISPLAY não está definida"), named = false;
  else if (!display.isEmpty())
    why = QStringLiteral("o ecrã DISPLAY=%1 não responde").arg(display);
  else
    why = QStringLiteral("o ecrã WAYLAND_DISPLAY=%1 não responde")
              .arg(qEnvironmentVariable("WAYLAND_DISPLAY"));
  if (named && !platformText.isEmpty()) why += QStringLiteral(": ") + platformText;
  return QStringLiteral(
             "%1: não há ecrã onde abrir a janela (%2). Abra o menu numa sessão gráfica; para "
             "verificar o posto sem janela use %1 --check.")
      .arg(programName, why);
}

void NoDisplayGuard::handle(QtMsgType type, const QMessageLogContext& context,
                            const QString& text) {
  if (type != QtFatalMsg) {
    // The platform plugin's own warnings ("could not connect to display")
    // say in English what the one line says; the first one names the cause.
    if (lastPlatformText.isEmpty() && context.category &&
        std::strncmp(context.category, "qt.qpa", 6) == 0)
      lastPlatformText = text.section(QLatin1Char('\n'), 0, 0).trimmed();
    return;
  }
  // Qt is giving up on its platform: nothing of the program has run yet, so
  // nothing is left to save, and nothing of Qt's may be cleaned up halfway.
  const QByteArray line = message(guardedProgram, lastPlatformText).toLocal8Bit();
  std::fputs(line.constData(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
  std::_Exit(1);
}

}  // namespace qs
