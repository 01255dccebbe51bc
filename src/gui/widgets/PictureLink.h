#pragma once

#include <QLabel>

namespace qs {

// A picture that reacts to a click, like the logo that opens the maker's page.
class PictureLink : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;

 signals:
  // A left click released over the picture.
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace qs
