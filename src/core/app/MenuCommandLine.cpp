#include "app/MenuCommandLine.h"

#include <QCoreApplication>
#include <cstring>

#include "platform/ProgramVersion.h"
#include "schema/UpgradeStep.h"

namespace qs {
namespace {

// What QCommandLineParser writes of its own, in Portuguese.
struct ParserText {
  // The lookup key, compared byte for byte with the text in Qt's source: a phrase that differs in
  // one character stays in English.
  const char* english;
  const char* portuguese;
};
// A %1 in the English has to appear in the Portuguese too, because the parser puts the option name
// or the usage there after the lookup.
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
  // A null string means "no translation here", so Qt goes on to other translators and in the end
  // to the source text. Texts of other contexts pass through untouched this way.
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
             QStringLiteral("Verifica o posto sem abrir janela: ficheiros do posto, alias, o que "
                            "este utilizador pode gravar, a partilha das actualizações, a ligação "
                            "à base central, os seus direitos e a versão do esquema. Não grava "
                            "nada. Termina com 0 quando o posto pode arrancar.")),
      centralTables_(QStringLiteral("central-tables"),
                     QStringLiteral("Escreve o SQL que cria as tabelas centrais no esquema 01.000 "
                                    "para o motor (postgresql, sqlserver ou sqlite), numa base "
                                    "de dados central vazia."),
                     QStringLiteral("motor")),
      centralRights_(QStringLiteral("central-rights"),
                     QStringLiteral("Escreve o SQL que dá os direitos ao dono das tabelas "
                                    "centrais, que actualiza o esquema, e a quem só arranca "
                                    "módulos, para o motor."),
                     QStringLiteral("motor")),
      newStation_(QStringLiteral("new-station"),
                  QStringLiteral("Faz um posto novo na raiz: Computador.txt, TipoComputador.txt, "
                                 "Menu.ini e, num servidor, o alias QVXGERAL em Aliases.cfg, com "
                                 "--computer, --type, --server e --engine. Não substitui nada do "
                                 "que lá esteja.")),
      computer_(QStringLiteral("computer"), QStringLiteral("O nome do computador do posto novo."),
                QStringLiteral("nome")),
      type_(QStringLiteral("type"),
            QStringLiteral("O tipo do posto novo: P, posto de trabalho, ou S, servidor."),
            QStringLiteral("P|S")),
      server_(QStringLiteral("server"),
              QStringLiteral("O servidor da base de dados central do posto novo (postgresql: "
                             "máquina ou máquina:porta)."),
              QStringLiteral("servidor")),
      engine_(QStringLiteral("engine"),
              QStringLiteral("O motor da base de dados central do posto novo: postgresql, "
                             "sqlserver ou sqlite."),
              QStringLiteral("motor")),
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
  parser_.addOptions({root_, check_, centralTables_, centralRights_, newStation_, computer_, type_,
                      server_, engine_, help_, version_});
}

bool MenuCommandLine::parse(const QStringList& arguments) {
  error_.clear();
  // Qt's parse() only reports a failure, where its process() would print the error and end the
  // program itself.
  if (!parser_.parse(arguments)) {
    error_ = parser_.errorText();
    return false;
  }
  // Qt accepts stray words as positional arguments, so they are refused here: "--check abc" fails
  // with "Argumento desconhecido: abc". Only the first one is named.
  if (!parser_.positionalArguments().isEmpty()) {
    error_ =
        QStringLiteral("Argumento desconhecido: %1").arg(parser_.positionalArguments().first());
    return false;
  }
  return true;
}

bool MenuCommandLine::onlyQtOptionsUnknown() const {
  const QStringList unknown = parser_.unknownOptionNames();
  // With no unknown option the parse failed for another reason, such as --root without its folder,
  // and QApplication would not cure that.
  if (unknown.isEmpty()) return false;
  for (const QString& name : unknown)
    if (!kQtOptions.contains(name)) return false;
  return true;
}

QString MenuCommandLine::helpText() const {
  QString text = parser_.helpText();
  const QString started = QCoreApplication::arguments().constFirst();
  const qsizetype at = text.indexOf(started);
  // Qt starts the usage line with the program's path as it was typed. The replacement is limited
  // to the first line, so the same text further down, in a description, is left alone.
  if (at >= 0 && at < text.indexOf(u'\n')) text.replace(at, started.size(), variant_.programName);
  return text;
}

QString MenuCommandLine::versionText() const {
  return QStringLiteral("%1 %2 (esquema da base central %3)")
      .arg(variant_.programName, QString::fromLatin1(kProgramVersion), schemaVersion());
}

}  // namespace qs
