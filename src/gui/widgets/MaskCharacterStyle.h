#pragma once

#include <QChar>
#include <QProxyStyle>

namespace qs {

// A style for one password field that masks each character with `mask`
// instead of the platform's bullet. The field keeps the real text.
class MaskCharacterStyle : public QProxyStyle {
  Q_OBJECT

 public:
  explicit MaskCharacterStyle(QChar mask);
  int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                const QWidget* widget = nullptr,
                QStyleHintReturn* returnData = nullptr) const override;

 private:
  QChar mask_;
};

}  // namespace qs
