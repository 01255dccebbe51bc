#pragma once

#include <QPixmap>
#include <QSize>

namespace qs {

// The two pictures of the upgrade progress form, drawn at run time so that the
// program ships no image files: the maker's logo and the background.
class UpgradeFormPictures {
 public:
  static QPixmap logo(QSize size);
  static QPixmap background(QSize size);
};

}  // namespace qs
