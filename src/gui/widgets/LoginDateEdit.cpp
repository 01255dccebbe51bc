#include "widgets/LoginDateEdit.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QTextCharFormat>

#include "pictures/FormColours.h"

namespace qs {

namespace {

using FormColours::kNavy;
const QColor kTeal(0, 128, 128);

void styleCalendar(QCalendarWidget* calendar) {
  QPalette pal = calendar->palette();
  pal.setColor(QPalette::Base, Qt::white);
  pal.setColor(QPalette::Window, Qt::white);
  pal.setColor(QPalette::Active, QPalette::Text, kNavy);
  pal.setColor(QPalette::Inactive, QPalette::Text, kNavy);
  // The calendar draws the days of the months before and after as disabled
  // text: white on white, so only the month's own days show.
  pal.setColor(QPalette::Disabled, QPalette::Text, Qt::white);
  calendar->setPalette(pal);
  // Weekends come in red by default; here every day is written alike, in the
  // palette's text colour.
  for (int day = Qt::Monday; day <= Qt::Sunday; ++day)
    calendar->setWeekdayTextFormat(Qt::DayOfWeek(day), QTextCharFormat());
  // The title bar fills itself with the highlight colour, and its month and
  // year buttons write in the highlighted-text colour.
  if (auto* title = calendar->findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"))) {
    QPalette titlePal = title->palette();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Highlight})
      titlePal.setColor(role, kTeal);
    for (QPalette::ColorRole role :
         {QPalette::ButtonText, QPalette::WindowText, QPalette::HighlightedText})
      titlePal.setColor(role, Qt::white);
    title->setPalette(titlePal);
    title->setAutoFillBackground(true);
  }
}

}  // namespace

LoginDateEdit::LoginDateEdit(QWidget* parent) : QDateEdit(parent) { setCalendarPopup(true); }

// The calendar opens from a click (on the arrow) or from the keyboard (F4,
// Alt+Up, Alt+Down); either way it is made ready before the date edit shows it.
void LoginDateEdit::mousePressEvent(QMouseEvent* event) {
  prepareCalendar();
  QDateEdit::mousePressEvent(event);
}

void LoginDateEdit::keyPressEvent(QKeyEvent* event) {
  prepareCalendar();
  QDateEdit::keyPressEvent(event);
}

void LoginDateEdit::prepareCalendar() {
  if (calendarReady_) return;
  calendarReady_ = true;
  styleCalendar(calendarWidget());
}

}  // namespace qs
