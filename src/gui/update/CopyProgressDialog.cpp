/*
 * Shows the progress of a copy from within the copying code's own calls, without a thread. begin()
 * resets the state, advance() updates the figures and answers whether to go on, and end() hides
 * the dialog. It appears only once a copy has lasted `showAfterMs_`. Cancelling just sets a flag
 * that advance() reports, so the caller has to stop when it gets false.
 */
#include "update/CopyProgressDialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/WindowActivation.h"

namespace qs {
namespace {

// Repainting more often only slows the copy down.
constexpr int kRepaintEveryMs = 50;

// QString::number() writes a decimal point whatever the locale, so replacing it is enough.
QString withComma(double value) {
  return QString::number(value, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
}

}  // namespace

CopyProgressDialog::CopyProgressDialog(QWidget* parent, int showAfterMs)
    : QDialog(parent),
      showAfterMs_(showAfterMs),
      fileLabel_(new QLabel(this)),
      bytesLabel_(new QLabel(this)),
      speedLabel_(new QLabel(this)),
      bar_(new QProgressBar(this)),
      cancel_(new QPushButton(QStringLiteral("Cancelar"), this)) {
  setObjectName(QStringLiteral("CopyProgressDialog"));
  setWindowTitle(QStringLiteral("Actualização de Versão"));
  // The copy runs inside the click: nothing else of the menu may be used.
  setWindowModality(Qt::ApplicationModal);
  fileLabel_->setObjectName(QStringLiteral("LabelFicheiro"));
  bytesLabel_->setObjectName(QStringLiteral("LabelBytes"));
  speedLabel_->setObjectName(QStringLiteral("LabelVelocidade"));
  bar_->setObjectName(QStringLiteral("BarraCopia"));
  // Thousandths rather than bytes, since the bar counts in int and a large file's size would not
  // fit.
  bar_->setRange(0, 1000);
  bar_->setTextVisible(false);
  cancel_->setObjectName(QStringLiteral("BotCancelar"));
  connect(cancel_, &QPushButton::clicked, this, &CopyProgressDialog::reject);

  auto* figures = new QHBoxLayout;
  figures->addWidget(bytesLabel_);
  figures->addStretch();
  figures->addWidget(speedLabel_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fileLabel_);
  layout->addWidget(bar_);
  layout->addLayout(figures);
  layout->addLayout(buttons);
  setMinimumWidth(360);
}

QString CopyProgressDialog::sizeText(qint64 bytes) {
  constexpr double kKB = 1024.0;
  constexpr double kMB = 1024.0 * 1024.0;
  // Below 1 MB the size is in whole KB, so 1536 bytes give "2 KB"; 2621440 bytes give "2,5 MB".
  if (bytes < qint64(kMB)) return QString::number(qRound64(bytes / kKB)) + QStringLiteral(" KB");
  return withComma(bytes / kMB) + QStringLiteral(" MB");
}

void CopyProgressDialog::begin(const QString& fileName, qint64 total) {
  cancelled_ = false;
  fileLabel_->setText(QStringLiteral("A copiar %1").arg(fileName));
  bytesLabel_->setText(QStringLiteral("%1 de %2").arg(sizeText(0), sizeText(total)));
  speedLabel_->clear();
  bar_->setValue(0);
  sinceBegin_.start();
  // An invalid timer means nothing is painted yet for this copy, so a dialog still visible from
  // the one before is refreshed at the first advance().
  sinceRepaint_.invalidate();
}

// Needs begin() first, which starts the timer that the delay and the speed are measured from.
bool CopyProgressDialog::advance(qint64 done, qint64 total) {
  if (cancelled_) return false;
  if (!isVisible()) {
    if (sinceBegin_.elapsed() < showAfterMs_) return true;
    show();
  } else if (sinceRepaint_.isValid() && sinceRepaint_.elapsed() < kRepaintEveryMs) {
    return true;
  }
  showProgress(done, total);
  // Paints the dialog and lets the Cancel button be pressed; the dialog is
  // modal, so no other window takes input meanwhile.
  QApplication::processEvents();
  // Read again because processEvents() may just have run reject().
  return !cancelled_;
}

void CopyProgressDialog::showProgress(qint64 done, qint64 total) {
  bytesLabel_->setText(QStringLiteral("%1 de %2").arg(sizeText(done), sizeText(total)));
  // The speed is the average since begin(): 3 MB after 2 seconds shows "1,5 MB/s".
  const double seconds = sinceBegin_.nsecsElapsed() / 1e9;
  if (seconds > 0) speedLabel_->setText(sizeText(qint64(done / seconds)) + QStringLiteral("/s"));
  // 3 MB of 4 MB gives 750. A total of zero shows a full bar and avoids the division.
  bar_->setValue(total > 0 ? int(done * 1000 / total) : 1000);
  sinceRepaint_.start();
}

void CopyProgressDialog::end() {
  // If the dialog never appeared, it took no activation from the owner.
  if (isHidden()) return;
  hide();
  if (QWidget* owner = parentWidget()) askActivation(*owner);
}

// Escape and the title bar's close button end here too. The base method is not called, so the
// dialog stays up until end().
void CopyProgressDialog::reject() { cancelled_ = true; }

}  // namespace qs
