#pragma once

#include <QString>

#include "log/LogLevel.h"
#include "platform/Variant.h"

namespace qs {

// What the log says of the program as it starts, for the technician who
// reads it later: which program, version and build, on which Qt and which
// system, run by whom on which computer, on which station root and how much
// the log says. The station's files, the engine and where the central login
// came from follow once start-up has read them.
class StartReport {
 public:
  // "QuilletSoftMenu 01.013 (posto de trabalho, esquema 01.009) a arrancar,
  // raiz /opt/QuilletSoft, registo info"
  static QString programLine(const Variant& variant, const QString& root, LogLevel level);
  // "compilação RelWithDebInfo, GNU 12.2.0, x86_64; Qt 6.4.2 (compilado com
  // 6.4.2); Debian GNU/Linux 12 (bookworm), linux 6.1.0; utilizador ana em
  // posto07"
  static QString systemLine();
};

}  // namespace qs
