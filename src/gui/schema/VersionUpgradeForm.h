#pragma once

#include <QDialog>
#include <QString>

#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "schema/SchemaModule.h"

class QFrame;
class QLabel;
class QStatusBar;

namespace qs {

// The progress form of the schema upgrade. Shown modally by start-up when the
// stored schema version is older than the menu's; when first shown it runs the
// upgrade steps from `storedVersion` up to the schema version and stays open in
// its finished display (or, after an error, in its in-progress display) until
// the user closes it. The workstation build creates it as TGERFVERSAOPS, the
// server build as TGERFVERSAOGERAL.
class VersionUpgradeForm : public QDialog {
  Q_OBJECT

 public:
  VersionUpgradeForm(SchemaModule& schema, QString storedVersion, QString serverName, Clock& clock,
                     Prompter& prompter, QWidget* parent = nullptr);

  // The stored version as the upgrade advances it, step by step.
  QString storedVersion() const { return storedVersion_; }
  // True once the upgrade has been started (it runs only once per form).
  bool upgradeStarted() const { return started_; }

 public slots:
  // Activation: in-progress display, then the upgrade. Runs once; later calls
  // do nothing. Errors are shown through the prompter.
  void FormActivate();
  // Runs the upgrade steps; after the last one, the finished display. Throws
  // the database's or the version's error.
  void ActualizaVersao();
  // The finished display (the last step has written the version row).
  void ActVersao();
  // Closing needs nothing beyond the close itself.
  void FormClose();

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildControls();
  // Shows one of the two displays and hides the other: in progress (the
  // version under way) or finished (the new version).
  void showDisplay(bool finished);
  void showInProgress();
  // The status bar's panel, painted at once.
  void showStatus(const QString& text);

  SchemaModule& schema_;
  QString storedVersion_;
  QString serverName_;
  Clock& clock_;
  Prompter& prompter_;
  bool started_ = false;
  bool activationQueued_ = false;

  QLabel* image7_ = nullptr;
  QFrame* shape1_ = nullptr;
  QLabel* label3_ = nullptr;
  QLabel* labelActVersao_ = nullptr;
  QFrame* shape2_ = nullptr;
  QLabel* label1_ = nullptr;
  QLabel* label2_ = nullptr;
  QLabel* label4_ = nullptr;
  QLabel* labelVersao_ = nullptr;
  QStatusBar* statusBar_ = nullptr;
  QLabel* statusPanel_ = nullptr;
};

class TGERFVERSAOPS : public VersionUpgradeForm {
  Q_OBJECT
 public:
  using VersionUpgradeForm::VersionUpgradeForm;
};

class TGERFVERSAOGERAL : public VersionUpgradeForm {
  Q_OBJECT
 public:
  using VersionUpgradeForm::VersionUpgradeForm;
};

}  // namespace qs
