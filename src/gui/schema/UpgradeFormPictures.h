#pragma once

#include <QPixmap>
#include <QSize>

namespace qs {

// The two pictures of the upgrade progress form: the maker's logo, the same
// picture as on the main form, and the background, drawn at run time.
class UpgradeFormPictures {
 public:
  static QPixmap logo(QSize size);
  static QPixmap background(QSize size);
};

}  // namespace qs
