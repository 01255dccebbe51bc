#include "widgets/PlainText.h"

#include <QLabel>
#include <QTextDocument>

namespace qs {

void PlainText::show(QLabel* label, const QString& text) {
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
}

QString PlainText::toolTip(const QString& text) {
  // A tool tip has no plain-text mode of its own: it reads any text that
  // looks like markup as markup. Escaped and marked up, it shows the text.
  if (text.isEmpty()) return text;
  return Qt::convertFromPlainText(text, Qt::WhiteSpacePre);
}

}  // namespace qs
