#include "login/CompanyListModel.h"

#include "db/Query.h"

namespace qs {

CompanyListModel::CompanyListModel(QString nameTitle, QString numberTitle, QObject* parent)
    : QAbstractTableModel(parent), titles_{std::move(nameTitle), std::move(numberTitle)} {}

void CompanyListModel::setQuery(Query* query) {
  beginResetModel();
  if (query_) disconnect(query_, nullptr, this, nullptr);
  query_ = query;
  if (query_) {
    // The query replaces its rows before it tells; nothing of the old rows is
    // read between the two calls. A query that goes away leaves no rows.
    const auto reset = [this] {
      beginResetModel();
      endResetModel();
    };
    connect(query_, &Query::rowsReset, this, reset);
    // A fill's later rows come at the end, the rows before them unmoved.
    connect(query_, &Query::rowsAboutToBeAppended, this,
            [this](int first, int last) { beginInsertRows({}, first, last); });
    connect(query_, &Query::rowsAppended, this, [this] { endInsertRows(); });
    connect(query_, &QObject::destroyed, this, reset);
  }
  endResetModel();
}

int CompanyListModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || !query_ || !query_->isOpen()) return 0;
  return query_->rowCount();
}

int CompanyListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 2;
}

QVariant CompanyListModel::data(const QModelIndex& index, int role) const {
  // Calling rowCount() also covers a detached or closed query, which counts 0 rows, so query_ can
  // be dereferenced below.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  if (role == Qt::TextAlignmentRole && index.column() == NumberColumn) return int(Qt::AlignCenter);
  if (role != Qt::DisplayRole) return {};
  if (index.column() == NameColumn)
    return query_->value(index.row(), QStringLiteral("EMPNOME")).toString();
  const QVariant number = query_->value(index.row(), QStringLiteral("EMPRESA"));
  return number.isNull() ? QVariant(0) : QVariant(number.toInt());
}

QVariant CompanyListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section > 1) return {};
  if (role == Qt::DisplayRole) return titles_[section];
  if (role == Qt::TextAlignmentRole && section == NumberColumn) return int(Qt::AlignCenter);
  return {};
}

}  // namespace qs
