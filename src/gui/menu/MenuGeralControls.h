#pragma once

#include <QVector>

class QAction;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class QWidget;

namespace qs {

class CompanyGrid;
class PictureLink;
struct Variant;

// The controls of the main form, each with the objectName the program's
// scripts and tests know it by, at its designed place. build() creates them
// on `form`; the form wires them to its handlers.
struct MenuGeralControls {
  QFrame* Panel1 = nullptr;       // the client panel under everything
  PictureLink* Image7 = nullptr;  // the logo; its clicked() is the link to the web page
  QLabel* Label101 = nullptr;
  QLabel* Label102 = nullptr;
  QLabel* Label103 = nullptr;
  QLineEdit* Edit_Utilizador = nullptr;
  QLineEdit* Edit_Password = nullptr;
  QDateEdit* Edit_Data = nullptr;
  QToolButton* BotData = nullptr;
  CompanyGrid* DBGrid1 = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QAction* ProcurarEmpresa1 = nullptr;
  QFrame* Panel2 = nullptr;             // the module buttons
  QVector<QToolButton*> moduleButtons;  // in the order of ModuleCatalogue::inLayoutOrder()
  QFrame* Panel3 = nullptr;             // the right-hand panel
  QToolButton* BotBackup = nullptr;
  QToolButton* BotEmpresa = nullptr;
  QToolButton* BotTerminar = nullptr;
  QLabel* Label_ServerName = nullptr;
  QLabel* LabelVersao = nullptr;  // workstation build only

  void build(QWidget* form, const Variant& variant);

  // The login field labels' colours: caption and, while the field has the
  // focus, highlight.
  static void setLabelHighlighted(QLabel* label, bool highlighted);

 private:
  void buildLogin(QWidget* parent);
  void buildGrid(QWidget* parent, const Variant& variant);
  void buildModulePanel(QWidget* parent);
  void buildRightPanel(QWidget* form, QWidget* parent, const Variant& variant);
};

}  // namespace qs
