#include "widgets/MaskCharacterStyle.h"

#include <QApplication>

namespace qs {

MaskCharacterStyle::MaskCharacterStyle(QChar mask)
    : QProxyStyle(QApplication::style()->name()), mask_(mask) {}

int MaskCharacterStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                  QStyleHintReturn* returnData) const {
  if (hint == SH_LineEdit_PasswordCharacter) return mask_.unicode();
  // No delay showing the last typed character: every character is masked.
  if (hint == SH_LineEdit_PasswordMaskDelay) return 0;
  return QProxyStyle::styleHint(hint, option, widget, returnData);
}

}  // namespace qs
