/*
 * Runs a schema upgrade inside a dialog and shows how far it has got. The first activation, or a
 * call queued by the first show, starts it, and `started_` lets only one of them through. The
 * upgrade then runs to its end within that one call, so labels are repainted by hand as versions
 * are reported, while signals from the schema module change the status text. The result decides
 * the ending: the finished display, a message and a close, or no change.
 */
#include "schema/VersionUpgradeForm.h"

#include <QCoreApplication>

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

#include "pictures/FormColours.h"
#include "platform/ErrorGuard.h"
#include "schema/SchemaUpgrade.h"
#include "schema/UpgradeFormPictures.h"
#include "schema/UpgradeStep.h"

namespace qs {
namespace {

constexpr int kWidth = 360;
constexpr int kPanelHeight = 220;
// Fills both version labels until showInProgress() and ActVersao() put in the real ones.
const QString kDesignVersion = QStringLiteral("00.000");
const QString kInProgressText = QStringLiteral("Processamento em curso ... ");

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, QRect geometry,
                  bool bold = false) {
  auto* label = new QLabel(text, parent);
  // The versions come from the database: shown as they are, never as markup.
  label->setTextFormat(Qt::PlainText);
  label->setObjectName(name);
  label->setGeometry(geometry);
  QFont font = label->font();
  font.setPointSize(10);
  font.setBold(bold);
  label->setFont(font);
  label->setStyleSheet(FormColours::navyText());
  return label;
}

QFrame* makeShape(QWidget* parent, const QString& name, QRect geometry) {
  auto* shape = new QFrame(parent);
  shape->setObjectName(name);
  shape->setGeometry(geometry);
  // The object name limits the rule to this frame: a bare QFrame selector would also match child
  // labels, since QLabel derives from QFrame.
  shape->setStyleSheet(
      QStringLiteral("QFrame#%1 { background: white; border: 1px solid %2; border-radius: 4px; }")
          .arg(name, FormColours::css(FormColours::kNavy)));
  return shape;
}

}  // namespace

// The schema module, clock and prompter are kept by reference and must outlive the form. No
// upgrade step runs here.
VersionUpgradeForm::VersionUpgradeForm(SchemaModule& schema, QString storedVersion,
                                       QString serverName, Clock& clock, Prompter& prompter,
                                       QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      schema_(schema),
      storedVersion_(std::move(storedVersion)),
      serverName_(std::move(serverName)),
      clock_(clock),
      prompter_(prompter) {
  setWindowTitle(QStringLiteral("Actualiz. de Versão ..."));
  buildControls();
  // The steps run without returning to the event loop: each change of the
  // status is painted at once.
  connect(&schema_, &SchemaModule::waitingForAnotherUpgrade, this, [this] {
    showStatus(QStringLiteral("À espera da actualização de outro posto ... "));
    // Each wait lasts seconds: let the window system show the form
    // and what it says meanwhile; keys and clicks wait their turn.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  });
  // Replaces the waiting text when a set starts; if the usual text is already there, showStatus()
  // does nothing.
  connect(&schema_, &SchemaModule::setStarting, this, [this] { showStatus(kInProgressText); });
}

void VersionUpgradeForm::buildControls() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  panel->setFixedSize(kWidth, kPanelHeight);
  layout->addWidget(panel);

  // Later siblings are stacked above earlier ones, so the background is created first, and each
  // shape before the labels that lie on it.
  auto* image1 = new QLabel(panel);
  image1->setObjectName(QStringLiteral("Image1"));
  image1->setGeometry(0, 0, kWidth, kPanelHeight);
  image1->setScaledContents(true);
  image1->setPixmap(UpgradeFormPictures::background(QSize(kWidth, kPanelHeight)));

  image7_ = new QLabel(panel);
  image7_->setObjectName(QStringLiteral("Image7"));
  image7_->setGeometry(70, 10, 220, 70);
  image7_->setPixmap(UpgradeFormPictures::logo(QSize(220, 70)));

  // Both shapes take this same rectangle, so one display would cover the other if showDisplay()
  // did not hide one of them.
  const QRect frame(30, 95, 300, 110);
  shape1_ = makeShape(panel, QStringLiteral("Shape1"), frame);
  label3_ = makeLabel(panel, QStringLiteral("Label3"), QStringLiteral("Versão  Anterior : "),
                      QRect(60, 135, 150, 24));
  labelActVersao_ = makeLabel(panel, QStringLiteral("Label_ActVersao"), kDesignVersion,
                              QRect(215, 135, 90, 24), true);

  shape2_ = makeShape(panel, QStringLiteral("Shape2"), frame);
  label1_ =
      makeLabel(panel, QStringLiteral("Label1"),
                QStringLiteral("Actualização da Versão finalizada"), QRect(45, 105, 270, 24), true);
  label2_ = makeLabel(panel, QStringLiteral("Label2"), QStringLiteral("com Sucesso !!! "),
                      QRect(45, 130, 270, 24), true);
  label4_ = makeLabel(panel, QStringLiteral("Label4"), QStringLiteral("Nova Versão :"),
                      QRect(60, 168, 150, 24));
  labelVersao_ = makeLabel(panel, QStringLiteral("LabelVersao"), kDesignVersion,
                           QRect(215, 168, 90, 24), true);
  label1_->setAlignment(Qt::AlignCenter);
  label2_->setAlignment(Qt::AlignCenter);

  statusBar_ = new QStatusBar(this);
  statusBar_->setObjectName(QStringLiteral("StatusBar"));
  statusBar_->setSizeGripEnabled(false);
  statusPanel_ = new QLabel(statusBar_);
  statusPanel_->setObjectName(QStringLiteral("StatusBarPanel"));
  statusPanel_->setAlignment(Qt::AlignCenter);
  statusBar_->addWidget(statusPanel_, 1);
  layout->addWidget(statusBar_);

  // Design state: nothing of the finished display yet.
  showDisplay(false);
  // Holds the form at its size hint, the fixed panel plus the status bar, so the user cannot
  // resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The casts give each braced list a single element type; QFrame* and QLabel* mixed would not
// compile in a range-for.
void VersionUpgradeForm::showDisplay(bool finished) {
  for (QWidget* w : {static_cast<QWidget*>(shape1_), static_cast<QWidget*>(label3_),
                     static_cast<QWidget*>(labelActVersao_)})
    w->setVisible(!finished);
  for (QWidget* w : {static_cast<QWidget*>(shape2_), static_cast<QWidget*>(label1_),
                     static_cast<QWidget*>(label2_), static_cast<QWidget*>(label4_),
                     static_cast<QWidget*>(labelVersao_)})
    w->setVisible(finished);
}

void VersionUpgradeForm::showInProgress() {
  showDisplay(false);
  labelActVersao_->setText(storedVersion_);
  showStatus(kInProgressText);
}

void VersionUpgradeForm::showStatus(const QString& text) {
  if (statusPanel_->text() == text) return;
  statusPanel_->setText(text);
  // setText() only schedules a paint; repaint() paints before it returns.
  statusPanel_->repaint();
}

void VersionUpgradeForm::FormActivate() {
  if (started_) return;
  // Set before the run, because processEvents() during a wait can deliver the queued
  // FormActivate() while the upgrade is under way. It stays set after an error, so the same form
  // does not try again.
  started_ = true;
  showInProgress();
  // ActualizaVersao() can throw, and an exception must not pass through Qt's event delivery, which
  // calls this slot.
  runGuarded(prompter_, [this] { ActualizaVersao(); });
}

void VersionUpgradeForm::ActualizaVersao() {
  SchemaUpgrade upgrade(schema_, clock_);
  const auto result = upgrade.run(storedVersion_, serverName_, [this](const QString& version) {
    // Kept in step with the label, so that after an error storedVersion() still gives the last
    // version reported.
    storedVersion_ = version;
    labelActVersao_->setText(version);
    // The steps run without returning to the event loop: paint the version
    // under way now, so the user sees where the upgrade is.
    labelActVersao_->repaint();
  });
  switch (result) {
    // The in-progress display stays up and the form stays open.
    case SchemaUpgrade::Result::UpToDate:
      break;
    case SchemaUpgrade::Result::Completed:
      ActVersao();
      break;
    case SchemaUpgrade::Result::NoStepApplies:
      // The version named is the last one the callback reported, or the constructor's if there was
      // none.
      prompter_.message(SchemaUpgrade::noStepMessage(storedVersion_));
      close();
      break;
  }
}

// The new version shown is schemaVersion(), not `storedVersion_`. Nothing is repainted by force
// here: the run is over, and the event loop paints once control returns to it.
void VersionUpgradeForm::ActVersao() {
  // The version row was written by the last step, in that step's transaction.
  statusPanel_->setText(QStringLiteral(" "));
  showDisplay(true);
  labelVersao_->setText(schemaVersion());
}

void VersionUpgradeForm::FormClose() {}

// FormActivate() runs the whole upgrade before QDialog handles this activation.
bool VersionUpgradeForm::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate && !started_) FormActivate();
  return QDialog::event(event);
}

void VersionUpgradeForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centres the form at each show by taking its own centre from the screen's: a 1920 x 1040 area
  // at the origin and a 360 x 250 form give (959 - 179, 519 - 124), that is (780, 395).
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  // A dialog may never be activated (platform/WindowActivation.h): start
  // from the first show as well, once the dialog is on screen.
  if (!activationQueued_) {
    // A direct call would hold showEvent() until the upgrade ended. The flag keeps a later show
    // from queueing another call, and the queued one does nothing if an activation came first.
    activationQueued_ = true;
    QMetaObject::invokeMethod(this, &VersionUpgradeForm::FormActivate, Qt::QueuedConnection);
  }
}

// QDialog's handler rejects the dialog, so exec() returns Rejected even after a completed upgrade;
// the result code does not tell success from failure.
void VersionUpgradeForm::closeEvent(QCloseEvent* event) {
  FormClose();
  QDialog::closeEvent(event);
}

}  // namespace qs
