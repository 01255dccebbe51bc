#include "alias/AliasConfig.h"

#include <QSet>
#include <algorithm>

namespace qs {

namespace {

const QString kDriverKey = QStringLiteral("DRIVER");

bool isControl(QChar c) { return c.category() == QChar::Other_Control; }

// Shows a refused text with its line breaks and other control characters
// visible, so the message says exactly what was wrong with it.
QString shown(const QString& text) {
  QString out;
  for (const QChar c : text) {
    if (c == QLatin1Char('\r'))
      out += QStringLiteral("\\r");
    else if (c == QLatin1Char('\n'))
      out += QStringLiteral("\\n");
    else if (isControl(c))
      out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
    else
      out += c;
  }
  return QLatin1Char('"') + out + QLatin1Char('"');
}

// Line breaks, and every other control character (C0, DEL and C1): a NUL
// ends the text early for the module programs that read the file, a tab or
// an escape makes a name that looks like another one.
bool hasControl(const QString& text) { return std::any_of(text.begin(), text.end(), isControl); }

[[noreturn]] void refuse(const QString& text) { throw Error(Error::Category::Alias, text); }

[[noreturn]] void badLine(int lineNumber, const QString& what) {
  refuse(
      QStringLiteral("Configuração de aliases inválida na linha %1: %2").arg(lineNumber).arg(what));
}

// A name holding one of these would not read back as the same "[NAME]" line.
bool breaksName(const QString& name) {
  return hasControl(name) || name.contains(QLatin1Char('[')) || name.contains(QLatin1Char(']')) ||
         name.contains(QLatin1Char('='));
}

bool isHeader(const QString& line) {
  return line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'));
}

}  // namespace

void AliasConfig::validate(const Alias& alias) {
  const QString& name = alias.name;
  if (name.isEmpty()) refuse(QStringLiteral("O nome do alias não pode ficar vazio."));
  if (breaksName(name))
    refuse(QStringLiteral("O nome de alias %1 não é válido: um nome não pode ter mudanças de "
                          "linha, outros caracteres de controlo nem os caracteres \"[\", \"]\" ou "
                          "\"=\".")
               .arg(shown(name)));
  if (hasControl(alias.driver))
    refuse(QStringLiteral("O controlador %1 do alias %2 não é válido: não pode ter mudanças de "
                          "linha nem outros caracteres de controlo.")
               .arg(shown(alias.driver), shown(name)));
  for (const QString& param : alias.params) {
    const qsizetype eq = param.indexOf(QLatin1Char('='));
    if (hasControl(param))
      refuse(QStringLiteral("O parâmetro %1 do alias %2 não é válido: não pode ter mudanças de "
                            "linha nem outros caracteres de controlo.")
                 .arg(shown(param), shown(name)));
    if (eq < 0)
      refuse(QStringLiteral("O parâmetro %1 do alias %2 não é válido: falta o \"=\" entre o "
                            "nome e o valor.")
                 .arg(shown(param), shown(name)));
    // A key is everything before the first "=", so it cannot hold one; an
    // empty key or one starting with "[" would read back as something else.
    if (eq == 0 || param.startsWith(QLatin1Char('[')))
      refuse(QStringLiteral("O parâmetro %1 do alias %2 não é válido: o nome do parâmetro não "
                            "pode ficar vazio nem começar por \"[\".")
                 .arg(shown(param), shown(name)));
  }
}

AliasConfig AliasConfig::parse(const QString& text) {
  AliasConfig config;
  if (text.isEmpty()) return config;
  // format() ends every line, so a text without a final line end was cut off
  // in the middle of a line.
  if (!text.endsWith(QLatin1Char('\n')))
    refuse(QStringLiteral("Configuração de aliases inválida: o texto acaba a meio de uma linha."));

  QStringList lines = text.split(QLatin1Char('\n'));
  lines.removeLast();  // the empty text after the final line end
  QSet<QString> names;
  Alias* current = nullptr;
  bool expectDriver = false;
  bool afterBlank = false;
  for (int i = 0; i < lines.size(); ++i) {
    QString line = lines[i];
    const int number = i + 1;
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    if (line.contains(QLatin1Char('\r'))) badLine(number, QStringLiteral("carácter CR solto."));
    // What validate() refuses to write is no part of a sound file either.
    if (hasControl(line))
      badLine(number, QStringLiteral("carácter de controlo em %1.").arg(shown(line)));

    if (line.isEmpty()) {
      if (expectDriver) badLine(number, QStringLiteral("falta a linha DRIVER= do alias."));
      afterBlank = true;
      continue;
    }
    if (isHeader(line)) {
      if (expectDriver) badLine(number, QStringLiteral("falta a linha DRIVER= do alias."));
      Alias alias;
      alias.name = line.mid(1, line.size() - 2);
      if (alias.name.isEmpty() || breaksName(alias.name))
        badLine(number, QStringLiteral("nome de alias inválido %1.").arg(shown(line)));
      if (names.contains(alias.name))
        badLine(number, QStringLiteral("o alias %1 aparece duas vezes.").arg(shown(alias.name)));
      names.insert(alias.name);
      config.aliases_.append(alias);
      current = &config.aliases_.last();
      expectDriver = true;
      afterBlank = false;
      continue;
    }
    if (current == nullptr)
      badLine(number, QStringLiteral("linha %1 fora de um alias.").arg(shown(line)));
    if (afterBlank)
      badLine(number,
              QStringLiteral("linha %1 depois de uma linha em branco, sem cabeçalho [NOME].")
                  .arg(shown(line)));
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq <= 0 || line.startsWith(QLatin1Char('[')))
      badLine(number, QStringLiteral("esperava NOME=VALOR e encontrou %1.").arg(shown(line)));
    if (expectDriver) {
      if (line.left(eq) != kDriverKey)
        badLine(number, QStringLiteral("esperava DRIVER= e encontrou %1.").arg(shown(line)));
      current->driver = line.mid(eq + 1);
      expectDriver = false;
    } else {
      current->params.append(line);
    }
  }
  if (expectDriver)
    refuse(QStringLiteral(
        "Configuração de aliases inválida: o texto acaba antes da linha DRIVER= do último alias."));
  return config;
}

QStringList AliasConfig::linesOf(const Alias& alias, const QString& indent) {
  AliasConfig config;
  config.addAlias(alias);
  QStringList lines = config.format().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  for (QString& line : lines) line.prepend(indent);
  return lines;
}

QString AliasConfig::format() const {
  QString out;
  for (const Alias& alias : aliases_) {
    if (!out.isEmpty()) out += QLatin1Char('\n');
    out += QLatin1Char('[') + alias.name + QStringLiteral("]\n");
    out += kDriverKey + QLatin1Char('=') + alias.driver + QLatin1Char('\n');
    for (const QString& param : alias.params) out += param + QLatin1Char('\n');
  }
  return out;
}

int AliasConfig::indexOf(const QString& name) const {
  for (int i = 0; i < aliases_.size(); ++i)
    if (aliases_[i].name == name) return i;
  return -1;
}

std::optional<Alias> AliasConfig::find(const QString& name) const {
  const int i = indexOf(name);
  if (i < 0) return std::nullopt;
  return aliases_[i];
}

void AliasConfig::deleteAlias(const QString& name) {
  const int i = indexOf(name);
  if (i >= 0) aliases_.removeAt(i);
}

void AliasConfig::addAlias(const Alias& alias) {
  validate(alias);
  if (indexOf(alias.name) >= 0)
    refuse(QStringLiteral("O alias %1 já existe.").arg(shown(alias.name)));
  aliases_.append(alias);
}

void AliasConfig::replaceAlias(const Alias& alias) {
  validate(alias);
  const int i = indexOf(alias.name);
  if (i >= 0)
    aliases_[i] = alias;
  else
    aliases_.append(alias);
}

}  // namespace qs
