#pragma once

#include <QString>

namespace qs {

// What differs between the workstation build and the server build. Each
// program's main hands one of the two to the code.
struct Variant {
  bool serverBuild = false;
  int computerNameLimit = 40;   // characters taken from the computer-name file
  bool aliasOperations = true;  // the alias operations write the alias file
  QString designCaption;        // the main window's caption before start-up
  QString programName;          // the executable's name

  static Variant workstation() {
    return {false, 40, true, QStringLiteral("Menu"), QStringLiteral("QuilletSoftMenu")};
  }
  static Variant server() {
    return {true, 30, false, QStringLiteral("Menu, Versão Servidor"),
            QStringLiteral("QuilletSoftMenu_Srv")};
  }
};

inline constexpr auto kApplicationTitle = "QuilletSoft, Software Empresarial";

}  // namespace qs
