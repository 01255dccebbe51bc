#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/Prompter.h"

namespace qs {

// The prompter of the running program: QMessageBox with the application title.
class QtPrompter : public Prompter {
 public:
  explicit QtPrompter(QWidget* parent = nullptr) : parent_(parent) {}
  void setParent(QWidget* parent) { parent_ = parent; }
  void beep() override;
  void message(const QString& text) override;
  void error(const QString& text) override;
  bool question(const QString& text) override;

 private:
  QPointer<QWidget> parent_;
};

}  // namespace qs
