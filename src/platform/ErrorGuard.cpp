#include "platform/ErrorGuard.h"

#include <QString>

#include "platform/UserCancelled.h"

namespace qs {

bool runGuarded(Prompter& prompter, const std::function<void()>& handler) {
  try {
    handler();
    return true;
  } catch (const UserCancelled&) {
    // Nothing to show: the user chose to stop.
  } catch (const std::exception& e) {
    // A message box without a word tells the user nothing.
    const QString text = QString::fromUtf8(e.what());
    prompter.error(text.trimmed().isEmpty() ? QStringLiteral("Erro desconhecido") : text);
  } catch (...) {
    prompter.error(QStringLiteral("Erro desconhecido"));
  }
  return false;
}

}  // namespace qs
