/*
 * Creates every widget once in the constructor; after that a change of company only hides, moves
 * and shows buttons that already exist. A new current row in the table reaches apply through the
 * selection model's signal. Two index pairings carry the data: table row with companies_, and
 * buttons_ with each company's own button list, both in the catalogue's layout order.
 */
#include "PlainCompanyWindow.h"

#include <QFrame>
#include <QHeaderView>
#include <QTableWidget>
#include <QToolButton>

#include "modules/ModuleCatalogue.h"
#include "pictures/StoredPictures.h"

namespace qs {

namespace {

QFrame* panel(QWidget* parent, QRect rect) {
  auto* frame = new QFrame(parent);
  frame->setGeometry(rect);
  frame->setFrameShape(QFrame::StyledPanel);
  frame->setAutoFillBackground(true);
  // The white is painted only because the frame fills its own background.
  QPalette pal = frame->palette();
  pal.setColor(QPalette::Window, Qt::white);
  frame->setPalette(pal);
  return frame;
}

QToolButton* button(QWidget* parent, QRect rect, const QString& glyph, QSize glyphSize) {
  auto* b = new QToolButton(parent);
  b->setGeometry(rect);
  b->setIcon(QIcon(StoredPictures::pixmap(glyph)));
  b->setIconSize(glyphSize);
  b->setAutoRaise(true);
  // Keeps the keyboard focus where it was when a button is clicked.
  b->setFocusPolicy(Qt::NoFocus);
  // Hidden explicitly, or showing the window would show the button with it.
  b->hide();
  return b;
}

}  // namespace

PlainCompanyWindow::PlainCompanyWindow(QVector<CompanyButtons> companies)
    : companies_(std::move(companies)) {
  setFixedSize(595, 499);
  table_ = new QTableWidget(int(companies_.size()), 2, this);
  table_->setGeometry(4, 204, 465, 192);
  table_->setHorizontalHeaderLabels(
      {QStringLiteral("Seleccione a Empresa"), QStringLiteral("Núm.")});
  table_->setColumnWidth(0, 335);
  table_->setColumnWidth(1, 95);
  // Rows as high as the menu's, so that the same rows are shown and clicked.
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 4);
  table_->verticalHeader()->setFixedWidth(12);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The table is never sorted, so a row number stays a valid index into companies_.
  for (int row = 0; row < companies_.size(); ++row) {
    table_->setItem(row, 0, new QTableWidgetItem(companies_[row].name));
    table_->setItem(row, 1, new QTableWidgetItem(QString::number(companies_[row].number)));
  }

  modulePanel_ = panel(this, QRect(4, 401, 465, 91));
  const QVector<const Module*>& modules = ModuleCatalogue::inLayoutOrder();
  for (const Module* m : modules)
    buttons_.push_back(
        button(modulePanel_, QRect(m->designPos, QSize(40, 38)), m->glyphName(), QSize(30, 28)));
  rightPanel_ = panel(this, QRect(473, 4, 118, 488));
  backup_ = button(rightPanel_, QRect(3, 98, 115, 91), QStringLiteral("backup"), QSize(44, 44));
  backup_->setText(QStringLiteral("Cópias Segurança"));
  backup_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);

  // Connected before the first row is selected below, so that selection already lays out the first
  // company. Clicking the row that is already current sends no signal.
  connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            if (current.isValid()) apply(companies_[current.row()]);
          });
  if (!companies_.isEmpty()) table_->selectRow(0);
}

// The panels stand for their buttons, since hiding or moving one also uncovers the panel behind
// it.
QVector<QWidget*> PlainCompanyWindow::changedParts() const {
  return {table_, modulePanel_, rightPanel_};
}

// company.buttons needs an entry for each of buttons_. A hidden button keeps its old place and
// tool tip, which are both set again before it is next shown.
void PlainCompanyWindow::apply(const CompanyButtons& company) {
  for (int i = 0; i < buttons_.size(); ++i) {
    QToolButton* b = buttons_[i];
    const ButtonPlacement& p = company.buttons[i];
    if (!p.shown) {
      b->hide();
      continue;
    }
    b->move(p.pos);
    b->setToolTip(p.toolTip);
    b->show();
  }
  backup_->setVisible(company.backup);
}

}  // namespace qs
