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

// The name the log gives an error: an Error's category by the name of the
// class that used to stand for it ("qs::AliasError"), so that the log reads
// as it always has; any other exception's class as the source names it.
QString className(const std::exception& e) {
  if (const auto* error = dynamic_cast<const Error*>(&e)) {
    switch (error->category()) {
      case Error::Category::Database:
        return QStringLiteral("qs::DbError");
      case Error::Category::Alias:
        return QStringLiteral("qs::AliasError");
      case Error::Category::Backup:
        return QStringLiteral("qs::BackupError");
      case Error::Category::Schema:
        return QStringLiteral("qs::SchemaVersionError");
      case Error::Category::File:
        return QStringLiteral("qs::FileCopyError");
      case Error::Category::Demo:
        return QStringLiteral("qs::DemoStationError");
    }
  }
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
