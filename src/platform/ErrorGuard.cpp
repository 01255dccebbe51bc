#include "platform/ErrorGuard.h"

#include <QString>

namespace qs {

bool runGuarded(Prompter& prompter, const std::function<void()>& handler) {
  try {
    handler();
    return true;
  } catch (const std::exception& e) {
    prompter.message(QString::fromUtf8(e.what()));
  } catch (...) {
    prompter.message(QStringLiteral("Erro desconhecido"));
  }
  return false;
}

}  // namespace qs
