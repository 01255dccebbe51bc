#pragma once

#include <QDialog>
#include <QElapsedTimer>

#include "update/CopyProgress.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace qs {

// The progress of a module's copy, for copies that take long: shown once a
// copy has run for `showAfterMs`, it names the file, counts the bytes copied
// of the total and the speed, and repaints as the copy goes on. Its Cancel
// button (or Escape, or closing it) breaks the copy off at the next piece.
class CopyProgressDialog : public QDialog, public CopyProgress {
  Q_OBJECT

 public:
  explicit CopyProgressDialog(QWidget* parent = nullptr, int showAfterMs = 500);

  // CopyProgress
  void begin(const QString& fileName, qint64 total) override;
  bool advance(qint64 done, qint64 total) override;
  void end() override;

  bool cancelled() const { return cancelled_; }

  // "1,5 MB", "800 KB": the dialog's own wording, the same on every computer.
  static QString sizeText(qint64 bytes);

 public slots:
  void reject() override;

 private:
  void showProgress(qint64 done, qint64 total);

  int showAfterMs_;
  QLabel* fileLabel_;
  QLabel* bytesLabel_;
  QLabel* speedLabel_;
  QProgressBar* bar_;
  QPushButton* cancel_;
  QElapsedTimer sinceBegin_;
  QElapsedTimer sinceRepaint_;
  bool cancelled_ = false;
};

}  // namespace qs
