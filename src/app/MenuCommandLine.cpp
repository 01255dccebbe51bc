/*
 * Declares the menu's own options and judges an argument list against them. The constructor sets
 * the parser up, parse must run before the answers are read, and a failed parse leaves its reason
 * in the error text. When Qt's options are still among the arguments parse fails as well, and the
 * caller can then ask whether they were the only unknown ones.
 */
#include "app/MenuCommandLine.h"

#include "platform/ProgramVersion.h"
#include "schema/UpgradeStep.h"

namespace qs {
namespace {

// The options QApplication and QGuiApplication take out of the arguments.
const QStringList kQtOptions{"platform",      "platformpluginpath",
                             "platformtheme", "plugin",
                             "qmljsdebugger", "qwindowgeometry",
                             "qwindowicon",   "qwindowtitle",
                             "reverse",       "session",
                             "display",       "geometry",
                             "title",         "name",
                             "visual",        "ncols",
                             "cmap",          "im",
                             "inputstyle",    "nograb",
                             "dograb",        "sync",
                             "style",         "stylesheet",
                             "widgetcount"};

}  // namespace

MenuCommandLine::MenuCommandLine(const Variant& variant)
    : variant_(variant),
      root_(StationRoot::optionName(),
            QStringLiteral("A raiz do posto (por omissão QUILLETSOFT_ROOT, ou /opt/QuilletSoft)."),
            QStringLiteral("pasta")),
      check_(QStringLiteral("check"),
             QStringLiteral("Verifica o posto sem abrir janela: ficheiros do posto, alias, ligação "
                            "à base central e versão do esquema. Não grava nada. Termina com 0 "
                            "quando o posto pode arrancar.")),
      help_(QStringList{QStringLiteral("h"), QStringLiteral("help")},
            QStringLiteral("Mostra esta ajuda.")),
      version_(QStringList{QStringLiteral("v"), QStringLiteral("version")},
               QStringLiteral("Mostra a versão do programa.")) {
  // "-reverse" is one of Qt's options, not -r -e -v ...
  parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser_.setApplicationDescription(variant.serverBuild
                                        ? QStringLiteral("Menu QuilletSoft, versão servidor.")
                                        : QStringLiteral("Menu QuilletSoft, posto de trabalho."));
  parser_.addOptions({root_, check_, help_, version_});
}

// The menu takes no positional arguments, so a stray word is refused by name. This is reached only
// when every option was understood: in "-platform offscreen" the unknown option already fails
// above, and "offscreen" is not reported.
bool MenuCommandLine::parse(const QStringList& arguments) {
  error_.clear();
  if (!parser_.parse(arguments)) {
    error_ = parser_.errorText();
    return false;
  }
  if (!parser_.positionalArguments().isEmpty()) {
    error_ =
        QStringLiteral("Argumento desconhecido: %1").arg(parser_.positionalArguments().first());
    return false;
  }
  return true;
}

// Returns false when no option is unknown, because the parse then failed for another reason, such
// as a missing value, which must not be excused as Qt's. One name outside the list is enough for
// false.
bool MenuCommandLine::onlyQtOptionsUnknown() const {
  const QStringList unknown = parser_.unknownOptionNames();
  if (unknown.isEmpty()) return false;
  for (const QString& name : unknown)
    if (!kQtOptions.contains(name)) return false;
  return true;
}

QString MenuCommandLine::versionText() const {
  return QStringLiteral("%1 %2 (esquema da base central %3)")
      .arg(variant_.programName, QString::fromLatin1(kProgramVersion), schemaVersion());
}

}  // namespace qs
