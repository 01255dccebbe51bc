#include "backup/BackupForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QToolButton>

#include "backup/BackupSession.h"
#include "pictures/BackupPictures.h"
#include "pictures/FormColours.h"
#include "pictures/FormFonts.h"
#include "pictures/StoredPictures.h"
#include "platform/ErrorGuard.h"
#include "platform/Variant.h"
#include "platform/WindowActivation.h"
#include "widgets/BevelPanel.h"

namespace qs {

namespace {

using FormColours::kNavy;

template <typename W>
W* place(W* widget, const char* name, QRect geometry) {
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(geometry);
  return widget;
}

QToolButton* toolButton(QWidget* parent, const char* name, QRect geometry, const QString& caption,
                        const QString& glyph, QColor colour) {
  auto* button = place(new QToolButton(parent), name, geometry);
  button->setText(caption);
  button->setToolTip(caption);
  button->setIcon(QIcon(StoredPictures::pixmap(glyph)));
  button->setIconSize(QSize(48, 48));
  button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  button->setAutoRaise(true);
  button->setCursor(Qt::PointingHandCursor);
  button->setFocusPolicy(Qt::NoFocus);  // toolbar buttons take no focus
  button->setFont(FormFonts::arialNarrow(13));
  QPalette pal = button->palette();
  pal.setColor(QPalette::ButtonText, colour);
  button->setPalette(pal);
  return button;
}

}  // namespace

BackupForm::BackupForm(const Variant& variant, BackupSession& session, Prompter& prompter,
                       QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      session_(session),
      prompter_(prompter) {
  setWindowTitle(QStringLiteral("Cópias de Segurança"));
  setModal(true);
  buildControls(variant);
  elapsedTicks_.setInterval(250);
  connect(&elapsedTicks_, &QTimer::timeout, this, &BackupForm::showElapsed);
  connect(BotCopiar, &QToolButton::clicked, this, &BackupForm::BotCopiarClick);
  connect(BotTerminar, &QToolButton::clicked, this, &BackupForm::BotTerminarClick);
  // Key preview: the screen sees its own keys first.
  qApp->installEventFilter(this);
}

BackupForm::~BackupForm() { qApp->removeEventFilter(this); }

void BackupForm::buildControls(const Variant& variant) {
  // The server build's screen is one pixel wider and white, its panel framed
  // by a lowered outer and a raised inner bevel, its list a little shorter.
  const bool server = variant.serverBuild;
  const QSize client(server ? 551 : 550, 499);
  const int buttonsTop = server ? 394 : 396;
  setFixedSize(client);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, server ? QColor(Qt::white) : FormColours::kLightBlue);
  setPalette(pal);
  setAutoFillBackground(true);

  using Bevel = BevelPanel::Bevel;
  Panel1 = place(new BevelPanel(server ? Bevel::Lowered : Bevel::None,
                                server ? Bevel::Raised : Bevel::None, this),
                 "Panel1", QRect(QPoint(0, 0), client));
  QPalette white = Panel1->palette();
  white.setColor(QPalette::Window, Qt::white);
  Panel1->setPalette(white);
  Panel1->setAutoFillBackground(true);

  const int bevel = Panel1->bevelWidth();
  const QRect inside = Panel1->rect().adjusted(bevel, bevel, -bevel, -bevel);
  Image1 = place(new QLabel(Panel1), "Image1", inside);
  Image1->setPixmap(BackupPictures::background(inside.size()));
  Image1->setScaledContents(true);

  ComandosBackup =
      place(new QPlainTextEdit(Panel1), "ComandosBackup", QRect(4, 3, 542, server ? 378 : 382));
  ComandosBackup->setReadOnly(true);
  ComandosBackup->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  ComandosBackup->setLineWrapMode(QPlainTextEdit::NoWrap);
  ComandosBackup->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  ComandosBackup->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ComandosBackup->setFocusPolicy(Qt::ClickFocus);  // no tab stop
  ComandosBackup->setTabChangesFocus(true);
  ComandosBackup->setFont(FormFonts::arial(9));
  QPalette list = ComandosBackup->palette();
  list.setColor(QPalette::Base, Qt::white);
  list.setColor(QPalette::Text, kNavy);
  // The selection stays visible when the list has no focus.
  for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
    list.setColor(QPalette::Inactive, role, list.color(QPalette::Active, role));
  ComandosBackup->setPalette(list);
  ComandosBackup->setPlainText(QString());  // one empty line

  BotCopiar = toolButton(Panel1, "BotCopiar", QRect(144, buttonsTop, 130, 92),
                         QStringLiteral("Executar Cópia"), QStringLiteral("backup-copy"), kNavy);
  BotCopiar->setToolTip(QStringLiteral("Executar Cópias de Segurança"));
  BotTerminar =
      toolButton(Panel1, "BotTerminar", QRect(275, buttonsTop, 130, 92),
                 QStringLiteral("Écran anterior"), QStringLiteral("backup-return"), Qt::black);

  // Shown only while the script runs, left of the buttons.
  LabelCopiaEmCurso =
      place(new QLabel(Panel1), "LabelCopiaEmCurso", QRect(8, buttonsTop + 14, 130, 36));
  LabelCopiaEmCurso->setAlignment(Qt::AlignCenter);
  LabelCopiaEmCurso->setFont(FormFonts::arialNarrow(13));
  QPalette navyText = LabelCopiaEmCurso->palette();
  navyText.setColor(QPalette::WindowText, kNavy);
  LabelCopiaEmCurso->setPalette(navyText);
  ProgressoCopia =
      place(new QProgressBar(Panel1), "ProgressoCopia", QRect(14, buttonsTop + 54, 118, 12));
  ProgressoCopia->setRange(0, 0);  // no end known: a busy bar
  ProgressoCopia->setTextVisible(false);
  LabelCopiaEmCurso->hide();
  ProgressoCopia->hide();
}

bool BackupForm::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) {
    // The list filled for the showing is the first activation's list: the
    // file is read once for it, not twice.
    activatedSinceShown_ = true;
    if (filledForShowing_)
      filledForShowing_ = false;
    else
      FormActivate();
  }
  return QDialog::event(event);
}

void BackupForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
  askActivation(*this);
  // Fill the list once the screen is up in case no activation ever comes.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (activatedSinceShown_) return;
        FormActivate();
        filledForShowing_ = true;
      },
      Qt::QueuedConnection);
}

void BackupForm::closeEvent(QCloseEvent* event) {
  // The script runs to its end before the user can go on.
  if (running_) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void BackupForm::keyPressEvent(QKeyEvent* event) {
  // Escape is a key like the others here: "Écran anterior" is the way out.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool BackupForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->window() == this)
    return FormKeyPress(static_cast<QKeyEvent*>(event));
  return QDialog::eventFilter(watched, event);
}

bool BackupForm::FormKeyPress(QKeyEvent* key) {
  if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
  if (key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) return false;
  focusNextChild();
  return true;
}

void BackupForm::guarded(const std::function<void()>& handler) {
  // The box that showed an error has gone.
  if (!runGuarded(prompter_, handler)) takeActivationBack(*this);
}

void BackupForm::FormActivate() {
  // Not through guarded(): taking the activation back would activate it again.
  runGuarded(prompter_, [this] {
    const BackupCommands commands = session_.commands();
    ComandosBackup->setVisible(commands.present);
    if (!commands.present) return;
    ComandosBackup->setPlainText(commands.lines.join(QLatin1Char('\n')));
  });
}

void BackupForm::BotCopiarClick() {
  if (running_) return;
  guarded([this] {
    // Held for the run alone: a script may be tens of megabytes.
    const std::optional<BackupScript> script = session_.readScript();
    if (!script) return;
    showRunning(true);
    // Whatever the run gives, the screen is usable again before its error shows.
    struct Done {
      BackupForm* form;
      ~Done() { form->showRunning(false); }
    } done{this};
    session_.run(*script);
  });
}

void BackupForm::BotTerminarClick() {
  guarded([this] { close(); });
}

void BackupForm::showRunning(bool running) {
  running_ = running;
  BotCopiar->setEnabled(!running);
  // The way out does nothing until the script has finished: it says so.
  BotTerminar->setEnabled(!running);
  LabelCopiaEmCurso->setVisible(running);
  ProgressoCopia->setVisible(running);
  if (running) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    elapsed_.start();
    showElapsed();
    elapsedTicks_.start();
  } else {
    elapsedTicks_.stop();
    QApplication::restoreOverrideCursor();
  }
}

void BackupForm::showElapsed() {
  const qint64 seconds = elapsed_.elapsed() / 1000;
  const QString time = seconds >= 3600 ? QStringLiteral("%1:%2:%3")
                                             .arg(seconds / 3600)
                                             .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                                             .arg(seconds % 60, 2, 10, QLatin1Char('0'))
                                       : QStringLiteral("%1:%2")
                                             .arg(seconds / 60, 2, 10, QLatin1Char('0'))
                                             .arg(seconds % 60, 2, 10, QLatin1Char('0'));
  LabelCopiaEmCurso->setText(QStringLiteral("Cópia em curso\n%1").arg(time));
}

}  // namespace qs
