#include "platform/ErrorGuard.h"

#include <QString>
#include <typeinfo>
#if defined(__GNUG__)
#include <cxxabi.h>

#include <cstdlib>
#endif

#include "log/LogCategories.h"
#include "platform/Error.h"

namespace qs {
namespace {

const char* categoryName(Error::Category category) {
  switch (category) {
    case Error::Category::Database:
      return "database";
    case Error::Category::Alias:
      return "alias";
    case Error::Category::Backup:
      return "backup";
    case Error::Category::Schema:
      return "schema";
    case Error::Category::File:
      return "file";
    case Error::Category::Demo:
      return "demo";
  }
  return "?";
}

QString demangled(const std::exception& e) {
  const char* name = typeid(e).name();
#if defined(__GNUG__)
  int status = 0;
  char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  const QString shown = QString::fromLatin1(status == 0 && readable ? readable : name);
  std::free(readable);
  return shown;
#else
  return QString::fromLatin1(name);
#endif
}

// The name the log gives an error: its class as the source names it
// ("qs::DbError"), and for a plain Error its category too
// ("qs::Error (alias)").
QString className(const std::exception& e) {
  if (typeid(e) == typeid(Error))
    return demangled(e) + QStringLiteral(" (%1)").arg(
                              QLatin1String(categoryName(static_cast<const Error&>(e).category())));
  return demangled(e);
}

}  // namespace

bool runGuarded(Prompter& prompter, const std::function<void()>& handler) {
  try {
    handler();
    return true;
  } catch (const std::exception& e) {
    // A message box without a word tells the user nothing.
    const QString text = QString::fromUtf8(e.what());
    qCWarning(lcError).noquote() << className(e) + QLatin1Char(':') << text;
    prompter.error(text.trimmed().isEmpty() ? QStringLiteral("Erro desconhecido") : text);
  } catch (...) {
    qCWarning(lcError).noquote() << "excepção desconhecida";
    prompter.error(QStringLiteral("Erro desconhecido"));
  }
  return false;
}

}  // namespace qs
