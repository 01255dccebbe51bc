#pragma once

#include <QFrame>

namespace qs {

// A panel with an outer and an inner bevel, each raised, lowered or absent,
// one pixel wide, the way the server build's screens frame their panel.
class BevelPanel : public QFrame {
  Q_OBJECT

 public:
  enum class Bevel { None, Raised, Lowered };

  BevelPanel(Bevel outer, Bevel inner, QWidget* parent = nullptr);

  // The pixels the bevels take at each edge.
  int bevelWidth() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Bevel outer_;
  Bevel inner_;
};

}  // namespace qs
