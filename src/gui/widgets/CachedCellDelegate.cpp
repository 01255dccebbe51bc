#include "widgets/CachedCellDelegate.h"

#include <QAbstractItemView>
#include <QPainter>

namespace qs {

namespace {

// Enough for the cells of a few screens of rows.
constexpr int kCacheBytes = 4 * 1024 * 1024;
constexpr int kSeenCells = 4096;

// What the view paints under its cells: one plain colour, or nothing to
// copy over (invalid).
QColor cellBackground(const QStyleOptionViewItem& option) {
  const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
  if (!view || view->alternatingRowColors()) return {};
  const QWidget* viewport = view->viewport();
  const QBrush brush = viewport->palette().brush(viewport->backgroundRole());
  if (brush.style() != Qt::SolidPattern || !brush.color().isValid() || brush.color().alpha() != 255)
    return {};
  return brush.color();
}

CachedCellDelegate::Key keyOf(const QStyleOptionViewItem& o, const QColor& background,
                              qreal ratio) {
  CachedCellDelegate::Key k;
  k.text = o.text;
  k.font = o.font;
  k.palette = o.palette.cacheKey();
  k.size = o.rect.size();
  k.background = background.rgba();
  k.itemBrushStyle = int(o.backgroundBrush.style());
  k.itemBrush = o.backgroundBrush.style() == Qt::NoBrush ? 0 : o.backgroundBrush.color().rgba();
  k.alignment = int(o.displayAlignment);
  k.state = int(o.state);
  k.features = int(o.features);
  k.position = int(o.viewItemPosition);
  k.direction = int(o.direction);
  k.elide = int(o.textElideMode);
  k.ratio = ratio;
  k.style = o.widget ? o.widget->style() : nullptr;
  return k;
}

}  // namespace

bool CachedCellDelegate::Key::operator==(const Key& o) const {
  return text == o.text && palette == o.palette && size == o.size && background == o.background &&
         itemBrush == o.itemBrush && itemBrushStyle == o.itemBrushStyle &&
         alignment == o.alignment && state == o.state && features == o.features &&
         position == o.position && direction == o.direction && elide == o.elide &&
         ratio == o.ratio && style == o.style && font == o.font;
}

size_t qHash(const CachedCellDelegate::Key& k, size_t seed) {
  // The font only in the comparison: hashing it costs more than the rest.
  return qHashMulti(seed, k.text, k.palette, k.size.width(), k.size.height(), k.state, k.alignment,
                    k.background);
}

CachedCellDelegate::CachedCellDelegate(QObject* parent)
    : QStyledItemDelegate(parent), cells_(kCacheBytes), seen_(kSeenCells) {}

void CachedCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
  const QColor background = cellBackground(option);
  const QTransform& t = painter->worldTransform();
  const bool copyable =
      background.isValid() && t.type() <= QTransform::TxTranslate && t.dx() == int(t.dx()) &&
      t.dy() == int(t.dy()) && painter->opacity() == 1.0 &&
      painter->compositionMode() == QPainter::CompositionMode_SourceOver && !option.rect.isEmpty();
  if (!copyable) return QStyledItemDelegate::paint(painter, option, index);

  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  // Only cells of text: a picture or a check box would bring more to compare.
  if (opt.features &
      (QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasCheckIndicator))
    return QStyledItemDelegate::paint(painter, option, index);
  const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
  const Key key = keyOf(opt, background, ratio);
  if (const QPixmap* cell = cells_.object(key)) {
    painter->drawPixmap(option.rect.topLeft(), *cell);
    return;
  }
  // A cell is kept only once it is painted a second time: the first paint of
  // a list just filled costs no more than it did, and a cell that is never
  // painted again takes no room.
  if (!seen_.contains(key)) {
    seen_.insert(key, new bool(true));
    return QStyledItemDelegate::paint(painter, option, index);
  }

  // The cell painted as the style paints it, over the colour it lies on.
  auto cell = std::make_unique<QPixmap>(option.rect.size() * ratio);
  cell->setDevicePixelRatio(ratio);
  cell->fill(background);
  {
    // At the cell's own coordinates, so that gradients and text fall on the
    // same pixels as they would in the view.
    QPainter p(cell.get());
    p.setRenderHints(painter->renderHints());
    p.setLayoutDirection(painter->layoutDirection());
    p.translate(-option.rect.topLeft());
    p.setBrushOrigin(painter->brushOrigin());
    QStyledItemDelegate::paint(&p, option, index);
  }
  painter->drawPixmap(option.rect.topLeft(), *cell);
  const qsizetype bytes = qsizetype(cell->width()) * cell->height() * cell->depth() / 8;
  cells_.insert(key, cell.release(), std::max<qsizetype>(bytes, 1));
  seen_.remove(key);
}

}  // namespace qs
