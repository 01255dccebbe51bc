#pragma once

#include <QPoint>
#include <QString>
#include <QVector>
#include <QWidget>

class QFrame;
class QTableWidget;
class QToolButton;

namespace qs {

// What one company's row does to one module button.
struct ButtonPlacement {
  bool shown = false;
  QPoint pos;
  QString hint;     // as the row has it
  QString toolTip;  // as a tool tip shows it as plain text
};

// What one company's row does to the buttons: the 22 module buttons in
// layout order, and the backup button.
struct CompanyButtons {
  QString name;
  int number = 0;
  QVector<ButtonPlacement> buttons;
  bool backup = false;
};

// The baseline of the company change: the plainest Qt window that does what
// a click on the menu's company list does. A window of the menu's size with
// a QTableWidget of the companies where the menu has its grid, and the 22
// module buttons (40 x 38, their pictures at 30 x 28) on a white panel and the
// backup button where the menu has them, each picture read before the window
// is shown. A click on a row hides, moves and shows the buttons and sets their
// tool tips from the values it was given, with plain Qt calls; the event
// loop repaints what changed.
class PlainCompanyWindow : public QWidget {
 public:
  explicit PlainCompanyWindow(QVector<CompanyButtons> companies);

  QTableWidget* table() const { return table_; }
  const QVector<QToolButton*>& moduleButtons() const { return buttons_; }
  QToolButton* backupButton() const { return backup_; }
  // The parts whose pixels a change repaints.
  QVector<QWidget*> changedParts() const;

 private:
  void apply(const CompanyButtons& company);

  QVector<CompanyButtons> companies_;
  QTableWidget* table_;
  QFrame* modulePanel_;
  QFrame* rightPanel_;
  QVector<QToolButton*> buttons_;
  QToolButton* backup_;
};

}  // namespace qs
