#pragma once

#include <QDateEdit>

namespace qs {

// The working-date field: a date edit whose drop-down calendar wears the
// login colours (white, dark blue text, teal title, days of the other months
// hidden). The calendar is built and coloured only when first opened, so
// start-up does not pay for a widget most logins never show.
class LoginDateEdit : public QDateEdit {
  Q_OBJECT

 public:
  explicit LoginDateEdit(QWidget* parent = nullptr);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void prepareCalendar();
  bool calendarReady_ = false;
};

}  // namespace qs
