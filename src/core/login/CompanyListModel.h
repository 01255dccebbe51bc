#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>

#include "db/Query.h"

namespace qs {

// The rows of the company list as a table of two columns, EMPNOME and EMPRESA,
// with the titles the view asks for. It follows the query: opening or closing
// it resets the model, a fill's later rows are inserted at the end. The query must outlive the
// model or be detached first.
class CompanyListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { NameColumn = 0, NumberColumn = 1 };

  CompanyListModel(QString nameTitle, QString numberTitle, QObject* parent = nullptr);

  void setQuery(Query* query);  // nullptr detaches
  Query* query() const { return query_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  QPointer<Query> query_;
  QStringList titles_;
};

}  // namespace qs
