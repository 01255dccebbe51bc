#include "menu/MenuGeralControls.h"
#include "widgets/LoginDateEdit.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QTableView>
#include <QToolButton>

#include "login/CompanyGrid.h"
#include "modules/ModuleCatalogue.h"
#include "pictures/FormColours.h"
#include "pictures/FormFonts.h"
#include "pictures/MenuPictureCatalogue.h"
#include "pictures/MenuPictures.h"
#include "pictures/StoredPictures.h"
#include "platform/ProgramVersion.h"
#include "platform/Variant.h"
#include "widgets/MaskCharacterStyle.h"
#include "widgets/PictureLink.h"
#include "widgets/UpperCaseValidator.h"

namespace qs {

namespace {

using FormColours::kNavy;
const QColor kCaption = FormColours::kLightBlue;
const QColor kHighlight(255, 255, 128);

template <typename W>
W* place(W* widget, const char* name, int x, int y, int w, int h) {
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(x, y, w, h);
  return widget;
}

QFrame* panel(QWidget* parent, const char* name, QRect rect, QColor colour) {
  auto* frame = place(new QFrame(parent), name, rect.x(), rect.y(), rect.width(), rect.height());
  frame->setFrameShape(QFrame::StyledPanel);
  frame->setFrameShadow(QFrame::Raised);
  QPalette pal = frame->palette();
  pal.setColor(QPalette::Window, colour);
  frame->setPalette(pal);
  frame->setAutoFillBackground(true);
  return frame;
}

// A picture under a panel's other children, inside its border: drawn once
// at the size it is shown, so that no paint has to scale it.
void backgroundPicture(QFrame* frame, QPixmap (*draw)(QSize)) {
  auto* image = new QLabel(frame);
  image->setObjectName(frame->objectName() + QStringLiteral("_Fundo"));
  image->setGeometry(frame->rect().adjusted(1, 1, -1, -1));
  image->setPixmap(draw(image->size()));
  image->lower();
}

// The application's colours for `widget`, every one of them, so that none
// comes from the panel it sits on: what a widget with a style sheet of its
// own starts from.
QPalette applicationColours(const QWidget* widget) {
  QPalette pal = QApplication::palette(widget);
  pal.setResolveMask(~QPalette::ResolveMask(0));
  return pal;
}

// The company grid and its viewport on white with a navy selection, its
// headers and scroll bars in the application's colours: the palettes the
// style sheet "QTableView { background: white; selection-background-color:
// #004080; }" gave them, without routing each of their paints through the
// style sheet machinery.
void gridColours(QTableView* grid) {
  for (QWidget* child : grid->findChildren<QWidget*>())
    child->setPalette(applicationColours(child));
  QPalette pal = applicationColours(grid);
  for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::Base})
    pal.setColor(role, Qt::white);
  pal.setColor(QPalette::Highlight, kNavy);
  grid->setPalette(pal);
  grid->viewport()->setPalette(pal);
}

// `glyph` is a stored picture of `glyphSize`. Buttons hidden at the login
// state read theirs only when first painted.
QToolButton* toolButton(QWidget* parent, const char* name, QRect rect, const QString& caption,
                        const QString& hint, const QString& glyph, QSize glyphSize,
                        bool hidden = false) {
  auto* button =
      place(new QToolButton(parent), name, rect.x(), rect.y(), rect.width(), rect.height());
  button->setText(caption);
  button->setToolTip(hint);
  button->setIcon(hidden ? StoredPictures::lazyIcon(glyph) : QIcon(StoredPictures::pixmap(glyph)));
  button->setIconSize(glyphSize);
  if (hidden) button->hide();
  button->setAutoRaise(true);
  button->setCursor(Qt::PointingHandCursor);
  // Toolbar buttons take no focus: Enter and Tab walk the login fields only.
  button->setFocusPolicy(Qt::NoFocus);
  button->setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly
                                               : Qt::ToolButtonTextUnderIcon);
  return button;
}

// The face of captions whose text is fixed and all in its own characters:
// without merging, no fallback families are looked up for it, a fontconfig
// search per family that the first frame would wait for.
QFont captionFont(int pixelSize) {
  QFont font = FormFonts::arialNarrow(pixelSize, true);
  font.setStyleStrategy(QFont::NoFontMerging);
  return font;
}

QLabel* fieldLabel(QWidget* parent, const char* name, int y, const QString& text) {
  auto* label = place(new QLabel(text, parent), name, 24, y, 96, 21);
  label->setFont(captionFont(15));
  // Deliberately opaque: a transparent label never paints its background
  // colour, so the highlight that marks the field with the focus would not
  // show. Filled, it shows the caption colour, and the highlight while its
  // field has the focus.
  label->setAutoFillBackground(true);
  label->setIndent(6);
  MenuGeralControls::setLabelHighlighted(label, false);
  return label;
}

QString shortDateFormat() {
  // The short format of many locales has a two-digit year, which a date edit
  // reads as 19xx; the working date always shows its four digits.
  QString format = QLocale().dateFormat(QLocale::ShortFormat);
  if (!format.contains(QStringLiteral("yyyy"))) format.replace(QStringLiteral("yy"), "yyyy");
  return format;
}

}  // namespace

void MenuGeralControls::setLabelHighlighted(QLabel* label, bool highlighted) {
  QPalette pal = label->palette();
  pal.setColor(QPalette::Window, highlighted ? kHighlight : kCaption);
  pal.setColor(QPalette::WindowText, kNavy);
  label->setPalette(pal);
}

void MenuGeralControls::build(QWidget* form, const Variant& variant) {
  Panel1 = panel(form, "Panel1", QRect(0, 0, 595, 499), kCaption);
  Image7 = place(new PictureLink(Panel1), "Image7", 124, 8, 225, 105);
  Image7->setPixmap(StoredPictures::pixmap(QStringLiteral("logo")));
  Image7->setScaledContents(true);
  Image7->setAlignment(Qt::AlignCenter);
  Image7->setCursor(Qt::PointingHandCursor);
  Image7->setToolTip(QStringLiteral("Click aqui, para consultar a nossa página"));

  buildLogin(Panel1);
  buildGrid(Panel1, variant);
  buildModulePanel(Panel1);
  buildRightPanel(form, Panel1, variant);

  QWidget::setTabOrder(Edit_Utilizador, Edit_Password);
  QWidget::setTabOrder(Edit_Password, Edit_Data);
  QWidget::setTabOrder(Edit_Data, DBGrid1);
}

void MenuGeralControls::buildLogin(QWidget* parent) {
  Label101 = fieldLabel(parent, "Label101", 122, QStringLiteral("Utilizador"));
  Label102 = fieldLabel(parent, "Label102", 148, QStringLiteral("Palavra Passe"));
  Label103 = fieldLabel(parent, "Label103", 174, QStringLiteral("Data"));

  Edit_Utilizador = place(new QLineEdit(parent), "Edit_Utilizador", 124, 122, 200, 21);
  Edit_Utilizador->setValidator(new UpperCaseValidator(Edit_Utilizador));

  Edit_Password = place(new QLineEdit(parent), "Edit_Password", 124, 148, 200, 21);
  Edit_Password->setValidator(new UpperCaseValidator(Edit_Password));
  auto* mask = new MaskCharacterStyle(QChar(0x00A3));  // £
  mask->setParent(Edit_Password);
  Edit_Password->setStyle(mask);
  Edit_Password->setEchoMode(QLineEdit::Password);

  Edit_Data = place(new LoginDateEdit(parent), "Edit_Data", 124, 174, 110, 21);
  Edit_Data->setDisplayFormat(shortDateFormat());

  BotData = toolButton(parent, "BotData", QRect(238, 173, 24, 23), QString(),
                       QStringLiteral("Data do Sistema"), QStringLiteral("date"), QSize(20, 20));
  for (QWidget* field : {static_cast<QWidget*>(Edit_Utilizador),
                         static_cast<QWidget*>(Edit_Password), static_cast<QWidget*>(Edit_Data)})
    field->setFocusPolicy(Qt::StrongFocus);
}

void MenuGeralControls::buildGrid(QWidget* parent, const Variant& variant) {
  DBGrid1 = place(new CompanyGrid(QStringLiteral("Seleccione a Empresa"), QStringLiteral("Núm."),
                                  CompanyGrid::Binding::Bound, parent),
                  "DBGrid1", 4, 204, 465, 192);
  DBGrid1->setToolTip(QStringLiteral("Tecla <Insert>, Seleccionar Empresa"));
  DBGrid1->setColumnWidth(CompanyListModel::NameColumn, 335);
  DBGrid1->setColumnWidth(CompanyListModel::NumberColumn, 95);
  DBGrid1->setFocusPolicy(Qt::StrongFocus);
  gridColours(DBGrid1);

  PopupMenu1 = new QMenu(DBGrid1);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  ProcurarEmpresa1 =
      PopupMenu1->addAction(variant.serverBuild ? QStringLiteral("Procurar Empresa")
                                                : QStringLiteral("Localizar Empresa"));
  ProcurarEmpresa1->setObjectName(QStringLiteral("ProcurarEmpresa1"));
  ProcurarEmpresa1->setShortcut(QKeySequence(Qt::Key_Insert));
  // Insert opens the lookup only while the grid has the focus.
  ProcurarEmpresa1->setShortcutContext(Qt::WidgetShortcut);
  DBGrid1->addAction(ProcurarEmpresa1);
  DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
  // A scroll area asks with a point of its viewport, not of itself.
  QObject::connect(DBGrid1, &QWidget::customContextMenuRequested, PopupMenu1,
                   [this](QPoint at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });
}

void MenuGeralControls::buildModulePanel(QWidget* parent) {
  Panel2 = panel(parent, "Panel2", QRect(4, 401, 465, 91), Qt::white);
  backgroundPicture(Panel2, &MenuPictures::buttonPanelBackground);
  for (const Module* m : ModuleCatalogue::inLayoutOrder()) {
    QToolButton* button = toolButton(Panel2, "", QRect(m->designPos, QSize(40, 38)), QString(),
                                     m->designHint, m->glyphName(), QSize(30, 28), true);
    button->setObjectName(m->button);
    moduleButtons.push_back(button);
  }
}

void MenuGeralControls::buildRightPanel(QWidget* form, QWidget* parent, const Variant& variant) {
  // The server build puts the server name across the bottom of the window, so
  // its right-hand panel stops above it.
  const int panelHeight = variant.serverBuild ? 466 : 488;
  Panel3 = panel(parent, "Panel3", QRect(473, 4, 118, panelHeight), kCaption);
  backgroundPicture(Panel3, &MenuPictures::sidePanelBackground);

  if (variant.serverBuild)
    Label_ServerName = place(new QLabel(form), "Label_ServerName", 473, 474, 118, 21);
  else
    Label_ServerName = place(new QLabel(Panel3), "Label_ServerName", 3, 6, 112, 20);
  Label_ServerName->setFont(FormFonts::arial(12, true));
  Label_ServerName->setAlignment(Qt::AlignCenter);
  Label_ServerName->setStyleSheet(FormColours::navyText());

  if (!variant.serverBuild) {
    // The programs' release. It is not the schema version the menu brings
    // the central database to (schemaVersion()): the two numbers differ on
    // purpose and move separately.
    const QString release =
        QStringLiteral("Versão %1, PS").arg(QString::fromLatin1(kProgramVersion));
    LabelVersao = place(new QLabel(release, Panel3), "LabelVersao", 3, 30, 112, 18);
    LabelVersao->setAlignment(Qt::AlignCenter);
    LabelVersao->setToolTip(QStringLiteral("Compare a sua versão com a nossa Página na Internet"));
    LabelVersao->setStyleSheet(FormColours::navyText());
  }

  BotBackup = toolButton(Panel3, "BotBackup", QRect(3, 98, 115, 91),
                         QStringLiteral("Cópias Segurança"), QStringLiteral("Cópias de Segurança"),
                         QStringLiteral("backup"), QSize(44, 44), true);
  BotEmpresa =
      toolButton(Panel3, "BotEmpresa", QRect(3, 230, 112, 70), QStringLiteral("&Localizar"),
                 QStringLiteral("Localizar Empresa"), QStringLiteral("search"), QSize(32, 32));
  BotTerminar = toolButton(Panel3, "BotTerminar", QRect(3, panelHeight - 96, 112, 70),
                           QStringLiteral("&Sair"), QStringLiteral("Terminar"),
                           QStringLiteral("exit"), QSize(32, 32));
  for (QToolButton* b : {BotBackup, BotEmpresa, BotTerminar}) {
    b->setFont(captionFont(14));
    // Navy text: what a style sheet of that one colour gave the button,
    // without routing each of its paints through the style sheet machinery.
    QPalette pal = applicationColours(b);
    for (QPalette::ColorRole role : {QPalette::ButtonText, QPalette::WindowText, QPalette::Text})
      pal.setColor(role, kNavy);
    b->setPalette(pal);
  }
}

}  // namespace qs
