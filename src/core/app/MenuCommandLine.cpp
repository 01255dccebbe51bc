#include "app/MenuCommandLine.h"

#include <QCoreApplication>
#include <cstring>

#include "platform/ProgramVersion.h"
#include "schema/UpgradeStep.h"

namespace qs {
namespace {

// What QCommandLineParser writes of its own, in Portuguese.
struct ParserText {
  const char* english;
  const char* portuguese;
};
constexpr ParserText kParserTexts[] = {
    {"Usage: %1", "Utilização: %1"},
    {"[options]", "[opções]"},
    {"Options:", "Opções:"},
    {"Arguments:", "Argumentos:"},
    {"Unknown option '%1'.", "Opção desconhecida: '%1'."},
    {"Unknown options: %1.", "Opções desconhecidas: %1."},
    {"Missing value after '%1'.", "Falta o valor de '%1'."},
    {"Unexpected value after '%1'.", "A opção '%1' não leva valor."},
};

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

QString MenuCommandLine::ParserTexts::translate(const char* context, const char* sourceText,
                                                const char*, int) const {
  if (std::strcmp(context, "QCommandLineParser") != 0) return {};
  for (const ParserText& text : kParserTexts)
    if (std::strcmp(sourceText, text.english) == 0) return QString::fromUtf8(text.portuguese);
  return {};
}

MenuCommandLine::MenuCommandLine(const Variant& variant)
    : variant_(variant),
      root_(StationRoot::optionName(),
            QStringLiteral("A raiz do posto (por omissão QUILLETSOFT_ROOT, ou %1).")
                  .arg(StationRoot::defaultPath()),
            QStringLiteral("pasta")),
      check_(QStringLiteral("check"),
             QStringLiteral("Verifica o posto sem abrir janela: ficheiros do posto, alias, ligação "
                            "à base central e versão do esquema. Não grava nada. Termina com 0 "
                            "quando o posto pode arrancar.")),
      help_(QStringList{QStringLiteral("h"), QStringLiteral("help")},
            QStringLiteral("Mostra esta ajuda.")),
      version_(QStringList{QStringLiteral("v"), QStringLiteral("version")},
               QStringLiteral("Mostra a versão do programa.")) {
  // Before any application, only wantsWindow() and onlyQtOptionsUnknown()
  // are asked for, which need no words. The translator takes itself out of
  // the application again when it goes.
  if (QCoreApplication::instance()) QCoreApplication::installTranslator(&parserTexts_);
  // "-reverse" is one of Qt's options, not -r -e -v ...
  parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser_.setApplicationDescription(variant.serverBuild
                                        ? QStringLiteral("Menu QuilletSoft, versão servidor.")
                                        : QStringLiteral("Menu QuilletSoft, posto de trabalho."));
  parser_.addOptions({root_, check_, help_, version_});
}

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

bool MenuCommandLine::onlyQtOptionsUnknown() const {
  const QStringList unknown = parser_.unknownOptionNames();
  if (unknown.isEmpty()) return false;
  for (const QString& name : unknown)
    if (!kQtOptions.contains(name)) return false;
  return true;
}

QString MenuCommandLine::helpText() const {
  QString text = parser_.helpText();
  const QString started = QCoreApplication::arguments().constFirst();
  const qsizetype at = text.indexOf(started);
  if (at >= 0 && at < text.indexOf(u'\n')) text.replace(at, started.size(), variant_.programName);
  return text;
}

QString MenuCommandLine::versionText() const {
  return QStringLiteral("%1 %2 (esquema da base central %3)")
      .arg(variant_.programName, QString::fromLatin1(kProgramVersion), schemaVersion());
}

}  // namespace qs
