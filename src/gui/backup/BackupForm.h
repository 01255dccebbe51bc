#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <optional>

class QKeyEvent;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QToolButton;

namespace qs {

class BackupSession;
class BevelPanel;
class Prompter;
struct Variant;

// The backup screen: the station's backup commands for the user to read and
// the button that runs the user's backup script on the central database.
// The two builds' screens are thin subclasses (TFMENU_BACKUPPS,
// TFMENU_BACKUP) that differ in the Variant. Every handler runs inside the
// error guard; the script's errors are shown and the screen stays open.
class BackupForm : public QDialog {
  Q_OBJECT

 public:
  BackupForm(const Variant& variant, BackupSession& session, Prompter& prompter,
             QWidget* parent = nullptr);
  ~BackupForm() override;

  // True while the backup script runs.
  bool running() const { return running_; }

 public slots:
  // Each activation: the commands file read again into ComandosBackup.
  void FormActivate();
  // Runs the backup script; nothing when its file has gone.
  void BotCopiarClick();
  void BotTerminarClick();

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildControls(const Variant& variant);
  void guarded(const std::function<void()>& handler);
  // FormKeyPress: true when the key was used and must go no further.
  bool FormKeyPress(QKeyEvent* key);
  // While the script runs: the busy display, the wait cursor, and no way
  // out or in again until it has finished.
  void showRunning(bool running);
  void showElapsed();

  BackupSession& session_;
  Prompter& prompter_;
  bool running_ = false;
  bool shownOnce_ = false;
  // The list was filled when the screen was shown, before any activation;
  // and whether one has come since.
  bool filledForShowing_ = false;
  bool activatedSinceShown_ = false;
  QElapsedTimer elapsed_;
  QTimer elapsedTicks_;

  BevelPanel* Panel1 = nullptr;
  QLabel* Image1 = nullptr;
  QPlainTextEdit* ComandosBackup = nullptr;
  QToolButton* BotCopiar = nullptr;
  QToolButton* BotTerminar = nullptr;
  QLabel* LabelCopiaEmCurso = nullptr;
  QProgressBar* ProgressoCopia = nullptr;
};

}  // namespace qs
