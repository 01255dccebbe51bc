#include "login/CompanyLookupDialog.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "db/Query.h"
#include "login/CompanyGrid.h"

namespace qs {

CompanyLookupDialog::CompanyLookupDialog(Query& companyList, bool serverBuild, QWidget* parent)
    : QDialog(parent),
      companyList_(companyList),
      grid_(new CompanyGrid(QStringLiteral("Nome da Empresa"), QStringLiteral("Empresa Nº"),
                            CompanyGrid::Binding::Unbound, this)) {
  setObjectName(QStringLiteral("wwLookupEmpresa"));
  setWindowTitle(QStringLiteral("Localizar Empresa"));
  grid_->setObjectName(QStringLiteral("LookupGrid"));
  grid_->setQuery(&companyList_);
  grid_->setStyleSheet(QStringLiteral("QTableView { background: white; }"));
  grid_->setTabKeyNavigation(!serverBuild);

  // Column widths in characters of the grid's own font, as the lookup names them.
  const int charWidth = grid_->fontMetrics().averageCharWidth();
  grid_->setColumnWidth(CompanyListModel::NameColumn, 40 * charWidth);
  // Not stretched: the dialog's spare width stays beside the columns, so
  // EMPRESA keeps its 10 characters, or what its title needs to be read.
  grid_->setColumnWidth(CompanyListModel::NumberColumn,
                        std::max(10 * charWidth, grid_->horizontalHeader()->sectionSizeHint(
                                                     CompanyListModel::NumberColumn)));

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // In the menu's language, whatever the machine's.
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(grid_, &QAbstractItemView::activated, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);
  layout->addWidget(grid_);
  layout->addWidget(buttons);
  // Wide enough for the indicator, both columns and a vertical scroll bar.
  const int columns = grid_->columnWidth(CompanyListModel::NameColumn) +
                      grid_->columnWidth(CompanyListModel::NumberColumn);
  // A plain dialog of one size: a title and a close button, nothing to
  // minimise or maximise.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(grid_->verticalHeader()->width() + columns + 2 * grid_->frameWidth() +
                   style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8,
               209);
}

void CompanyLookupDialog::accept() {
  const int row = grid_->currentRowIndex();
  // Moving the list's cursor is what runs the company change.
  if (row >= 0 && row != companyList_.currentRow()) companyList_.setCurrentRow(row);
  QDialog::accept();
}

}  // namespace qs
