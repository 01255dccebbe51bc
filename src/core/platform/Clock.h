#pragma once

#include <QDate>

namespace qs {

// The computer's date, behind an interface so that tests can fix "today".
class Clock {
 public:
  virtual ~Clock() = default;
  virtual QDate today() const = 0;
};

class SystemClock : public Clock {
 public:
  QDate today() const override { return QDate::currentDate(); }
};

}  // namespace qs
