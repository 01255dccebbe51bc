#pragma once

#include <QCache>
#include <QPixmap>
#include <QStyledItemDelegate>

namespace qs {

// The cells of text of a grid as the style paints them, each cell's picture
// kept from its second paint on and drawn again while nothing that shows in
// it has changed: its text, alignment, state (selection, focus, activation),
// size, font, palette and style. A move of the current row then repaints two rows by copying
// pictures instead of laying their texts out again. A cell that could not be
// copied exactly (over a background that is not one plain colour, or through
// a painter that scales or fades) is painted by the style as usual.
class CachedCellDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit CachedCellDelegate(QObject* parent = nullptr);

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

  // Pictures kept, for tests.
  int cachedCells() const { return cells_.count(); }

  // Every field of a text cell's option that the style reads to paint it.
  struct Key {
    QString text;
    QFont font;
    qint64 palette = 0;
    QSize size;
    QRgb background = 0;
    QRgb itemBrush = 0;
    int itemBrushStyle = 0;
    int alignment = 0;
    int state = 0;
    int features = 0;
    int position = 0;
    int direction = 0;
    int elide = 0;
    qreal ratio = 1.0;
    const void* style = nullptr;
    bool operator==(const Key& o) const;
  };

 private:
  mutable QCache<Key, QPixmap> cells_;
  mutable QCache<Key, bool> seen_;  // painted once, not kept yet
};

size_t qHash(const CachedCellDelegate::Key& key, size_t seed = 0);

}  // namespace qs
