// The main form driven as a user drives it: typing the user name, moving
// through the company list, the lookup dialog and the date button.
#include <QDateEdit>
#include <QDialog>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include "LoginRows.h"
#include "MenuStation.h"
#include "SampleRows.h"
#include "TestMain.h"
#include "db/Query.h"
#include "login/CompanyGrid.h"
#include "login/CompanyLookupDialog.h"
#include "login/LoginSequence.h"
#include "modules/ModuleCatalogue.h"
#include "schema/CentralTables.h"
#include "session/MenuSession.h"
#include "widgets/CachedCellDelegate.h"

using namespace qs;

namespace {

// Types `name` into the user field and presses Enter, as a user logs in,
// and waits for the list to fill.
void logIn(MenuStation& s, const QString& name) {
  auto* user = s.find<QLineEdit>("Edit_Utilizador");
  user->setFocus();
  QTRY_COMPARE(QApplication::focusWidget(), user);
  QTest::keyClicks(user, name);
  QTest::keyClick(user, Qt::Key_Return);
  QVERIFY(s.waitForCompanyList());
}

QStringList gridNames(MenuStation& s) {
  QStringList names;
  auto* grid = s.find<CompanyGrid>("DBGrid1");
  for (int row = 0; row < grid->model()->rowCount(); ++row)
    names << grid->model()->index(row, 0).data().toString();
  return names;
}

// The style may shade a colour by a step or two.
bool nearColour(QRgb pixel, QColor wanted) {
  return std::abs(qRed(pixel) - wanted.red()) <= 8 &&
         std::abs(qGreen(pixel) - wanted.green()) <= 8 &&
         std::abs(qBlue(pixel) - wanted.blue()) <= 8;
}

// Whether the grid paints `row` in its selection colour.
bool rowHighlighted(CompanyGrid* grid, int row) {
  const QImage picture = grid->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QRect cells = grid->visualRect(grid->model()->index(row, 0))
                          .united(grid->visualRect(grid->model()->index(row, 1)))
                          .intersected(picture.rect());
  int selected = 0;
  for (int y = cells.top(); y <= cells.bottom(); ++y)
    for (int x = cells.left(); x <= cells.right(); ++x)
      if (nearColour(picture.pixel(x, y), QColor(0x00, 0x40, 0x80))) ++selected;
  return selected * 2 > cells.width() * cells.height();
}

// The rows whose record indicator section shows a mark.
QList<int> markedRows(CompanyGrid* grid) {
  QHeaderView* header = grid->verticalHeader();
  const QImage picture = header->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  QList<int> marked;
  for (int row = 0; row < grid->model()->rowCount(); ++row) {
    int dark = 0;
    const int top = header->sectionViewportPosition(row);
    for (int y = top; y < top + header->sectionSize(row) && y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x)
        if (qGray(picture.pixel(x, y)) < 64) ++dark;
    if (dark >= 4) marked << row;
  }
  return marked;
}

QStringList designLayout(const QString& hint) {
  QStringList all;
  for (const Module& b : ModuleCatalogue::all())
    all << QStringLiteral("%1@%2,%3:%4")
               .arg(b.button)
               .arg(b.designPos.x())
               .arg(b.designPos.y())
               .arg(hint);
  return all;
}

// TESTE works in "Alfa" (10: CONTAB and SALARIOS, backups) and "Beta" (20:
// POS), inserted in the other order so that only the ORDER BY puts Alfa first.
void addAlfaBeta(Connection& c) {
  LoginRows::addCompany(
      c,
      LoginRows::company("TESTE", 20, "Beta",
                         {{"POS", "S"}, {"LEFTPOS", 300}, {"TOPPOS", 40}, {"HINTPOS", "Caixa"}}));
  LoginRows::addCompany(c, LoginRows::company("TESTE", 10, "Alfa",
                                              {{"CONTAB", "S"},
                                               {"LEFTCONTAB", 100},
                                               {"TOPCONTAB", 20},
                                               {"HINTCONTAB", "Contas"},
                                               {"SALARIOS", "S"},
                                               {"LEFTSALARIOS", 140},
                                               {"TOPSALARIOS", 20},
                                               {"HINTSALARIOS", "Ordenados"},
                                               {"COPIAS", "S"}}));
  LoginRows::addCredentials(c, "TESTE", 10, "teste_alfa");
}

}  // namespace

class tst_MenuGeralLogin : public QObject {
  Q_OBJECT

 private slots:
  void loginListsCompaniesAndShowsFirst();
  void aNewLoginWhileTheListFillsShowsOnlyItsCompanies();
  void accessCheckFailureEndsProgram_data();
  void accessCheckFailureEndsProgram();
  void accessCheckErrorEndsProgram();
  void companyChangeLaysOutButtons_data();
  void companyChangeLaysOutButtons();
  void currentCompanyStaysHighlighted_data();
  void currentCompanyStaysHighlighted();
  void gridPaintsCellsAsTheStyle_data();
  void gridPaintsCellsAsTheStyle();
  void popupOpensAtThePointer();
  void enteringUserFieldAgainHidesAll();
  void dateButtonRestoresStartupDate();
  void lookupDialogChoosesCompany_data();
  void lookupDialogChoosesCompany();
  void lookupLooks_data();
  void lookupLooks();
  void hostileUserNames_data();
  void hostileUserNames();
};

void tst_MenuGeralLogin::loginListsCompaniesAndShowsFirst() {
  MenuStation s;
  addAlfaBeta(s.db.connection());
  MenuGeralForm& form = s.start();
  QVERIFY(form.loginReady());

  logIn(s, "teste");
  auto* user = s.find<QLineEdit>("Edit_Utilizador");
  QCOMPARE(user->text(), QStringLiteral("TESTE"));
  QCOMPARE(QApplication::focusWidget(), s.find<QLineEdit>("Edit_Password"));
  QCOMPARE(gridNames(s), (QStringList{"Alfa", "Beta"}));
  QCOMPARE(s.find<CompanyGrid>("DBGrid1")->currentRowIndex(), 0);
  QCOMPARE(form.session()->loginState().currentUserName, QStringLiteral("TESTE"));
  QCOMPARE(form.session()->loginState().currentCompanyNumber, 10);
  QCOMPARE(s.visibleButtons(),
           (QStringList{"BotContab@100,20:Contas", "BotSalarios@140,20:Ordenados"}));
  QVERIFY(s.find<QToolButton>("BotBackup")->isVisible());
  QVERIFY(s.prompter.events.isEmpty());
  QVERIFY(!form.terminationRequested());
}

// Another user typed while the first one's many companies still come: the
// list shows the second user's companies and nothing of the first fill,
// however late its rows were read; the access check is the second user's.
void tst_MenuGeralLogin::aNewLoginWhileTheListFillsShowsOnlyItsCompanies() {
  constexpr int kMany = 30000;
  MenuStation s;
  Connection& c = s.db.connection();
  SampleRows::insert(c, central::empresas(), SampleRows::empresas());
  QVector<SampleRows::Row> rows;
  for (int n = 1; n <= kMany; ++n)
    rows << LoginRows::company("TESTE", n, QStringLiteral("Empresa %1").arg(n, 5, 10, QChar('0')),
                               n == 1 ? LoginRows::allModules("M") : QVariantMap());
  rows << LoginRows::company("RUI", 2, "Beta", LoginRows::allModules("M"))
       << LoginRows::company("RUI", 3, "Gama", {});
  c.begin();  // one commit for them all
  SampleRows::insert(c, central::utilempr(), rows);
  c.commit();
  LoginRows::addCredentials(c, "TESTE", 1, "teste");
  LoginRows::addCredentials(c, "RUI", 2, "rui");
  MenuGeralForm& form = s.start();
  Query& list = form.session()->login()->companyList();

  auto* user = s.find<QLineEdit>("Edit_Utilizador");
  user->setFocus();
  QTRY_COMPARE(QApplication::focusWidget(), user);
  QTest::keyClicks(user, "teste");
  QTest::keyClick(user, Qt::Key_Return);
  QVERIFY(QTest::qWaitFor([&] { return list.rowCount() > 0; }, 30000));
  QVERIFY2(list.isFilling(), "the first user's list filled before the second login");

  user->setFocus();
  QTRY_COMPARE(QApplication::focusWidget(), user);
  QCOMPARE(gridNames(s), QStringList());
  user->clear();
  QTest::keyClicks(user, "rui");
  QTest::keyClick(user, Qt::Key_Return);
  QVERIFY(s.waitForCompanyList());
  // Until the first fill's thread has ended and handed over all it read.
  QVERIFY(QTest::qWaitFor([&] { return list.findChildren<QThread*>().isEmpty(); }, 30000));
  QCOMPARE(gridNames(s), (QStringList{"Beta", "Gama"}));
  QCOMPARE(form.session()->loginState().currentUserName, QString("RUI"));
  QCOMPARE(form.session()->loginState().currentCompanyNumber, 2);
  QCOMPARE(s.visibleButtons().size(), ModuleCatalogue::all().size());
  QCOMPARE(s.prompter.messages, QStringList());
  QVERIFY(!form.terminationRequested());
}

void tst_MenuGeralLogin::accessCheckFailureEndsProgram_data() {
  QTest::addColumn<QString>("util");  // of the UTILPASSWORD row; empty: none
  QTest::addColumn<QString>("bdUserName");
  QTest::addRow("no UTILPASSWORD row") << ""
                                       << "bd";
  QTest::addRow("empty BDUSERNAME") << "TESTE"
                                    << "";
  QTest::addRow("UTIL in other letter case") << "Teste"
                                             << "bd";
}

void tst_MenuGeralLogin::accessCheckFailureEndsProgram() {
  QFETCH(QString, util);
  QFETCH(QString, bdUserName);
  MenuStation s;
  LoginRows::addCompany(s.db.connection(), LoginRows::company("TESTE", 10, "Alfa"));
  // A later company with credentials does not help: only the first counts.
  LoginRows::addCompany(s.db.connection(), LoginRows::company("TESTE", 20, "Beta"));
  LoginRows::addCredentials(s.db.connection(), "TESTE", 20, "teste_beta");
  if (!util.isEmpty()) LoginRows::addCredentials(s.db.connection(), util, 10, bdUserName);
  MenuGeralForm& form = s.start();

  logIn(s, "teste");
  QCOMPARE(s.prompter.events,
           (QStringList{"beep", "message: " + LoginSequence::accessDeniedMessage()}));
  QVERIFY(form.terminationRequested());
  QCOMPARE(form.exitCode(), MenuGeralForm::kRefusedExitCode);
}

// A check that cannot be made is no permission: the user sees the
// database's error and the program ends, as for a refused check.
void tst_MenuGeralLogin::accessCheckErrorEndsProgram() {
  MenuStation s;
  addAlfaBeta(s.db.connection());
  s.db.connection().execute("DROP TABLE UTILPASSWORD");
  MenuGeralForm& form = s.start();
  QVERIFY(form.loginReady());

  logIn(s, "teste");
  QCOMPARE(s.prompter.messages.size(), 1);
  QVERIFY2(s.prompter.messages.first().contains("UTILPASSWORD", Qt::CaseInsensitive),
           qPrintable(s.prompter.messages.first()));
  QVERIFY(form.terminationRequested());
}

void tst_MenuGeralLogin::companyChangeLaysOutButtons_data() {
  QTest::addColumn<QVariantMap>("columns");  // of the second company's row
  QTest::addColumn<QStringList>("shown");
  QTest::addColumn<bool>("backup");

  QTest::addRow("NULL flags") << QVariantMap{{"CONTAB", QVariant()}, {"STOCKS", QVariant()},
                                             {"REPORT", "S"},        {"LEFTREPORT", 60},
                                             {"TOPREPORT", 30},      {"HINTREPORT", "Mapas"}}
                              << QStringList{"BotReport@60,30:Mapas"} << false;
  QTest::addRow("lower-case s") << QVariantMap{{"CONTAB", "s"},
                                               {"SALARIOS", "S"},
                                               {"LEFTSALARIOS", 12},
                                               {"TOPSALARIOS", 14},
                                               {"HINTSALARIOS", "Ordenados"}}
                                << QStringList{"BotSalarios@12,14:Ordenados"} << false;
  QTest::addRow("NULL LEFT and TOP") << QVariantMap{{"POS", "S"}, {"HINTPOS", "Caixa"}}
                                     << QStringList{"BotPos@0,0:Caixa"} << false;
  QTest::addRow("empty hint replaces the design hint")
      << QVariantMap{{"MANUTPREV", "S"},
                     {"LEFTMANUTPREV", 250},
                     {"TOPMANUTPREV", 48},
                     {"HINTMANUTPREV", ""}}
      << QStringList{"BotManutPrev@250,48:"} << false;
  QTest::addRow("markup in the hint shows as typed")
      << QVariantMap{{"POS", "S"}, {"LEFTPOS", 4}, {"TOPPOS", 8}, {"HINTPOS", "<b>x</b> & y"}}
      << QStringList{"BotPos@4,8:<b>x</b> & y"} << false;
  QTest::addRow("outside Panel2") << QVariantMap{{"GRAFICAS", "S"},
                                                 {"LEFTGRAFICAS", 520},
                                                 {"TOPGRAFICAS", 95},
                                                 {"HINTGRAFICAS", "Fora"}}
                                  << QStringList{"BotGraficas@520,95:Fora"} << false;
  QTest::addRow("COPIAS S alone") << QVariantMap{{"COPIAS", "S"}} << QStringList{} << true;
  QTest::addRow("nothing") << QVariantMap{} << QStringList{} << false;
}

void tst_MenuGeralLogin::companyChangeLaysOutButtons() {
  QFETCH(QVariantMap, columns);
  QFETCH(QStringList, shown);
  QFETCH(bool, backup);

  MenuStation s;
  QVariantMap first = LoginRows::allModules("A");
  first.insert("COPIAS", "S");
  LoginRows::addCompany(s.db.connection(), LoginRows::company("TESTE", 10, "AAA", first));
  LoginRows::addCompany(s.db.connection(), LoginRows::company("TESTE", 20, "BBB", columns));
  LoginRows::addCredentials(s.db.connection(), "TESTE", 10, "teste");
  MenuGeralForm& form = s.start();
  logIn(s, "teste");
  QCOMPARE(s.visibleButtons(), designLayout("A"));

  auto* grid = s.find<CompanyGrid>("DBGrid1");
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_Down);
  QCOMPARE(form.session()->loginState().currentCompanyNumber, 20);
  QCOMPARE(s.visibleButtons(), shown);
  QCOMPARE(s.find<QToolButton>("BotBackup")->isVisible(), backup);

  // Back to the first company: every button where its row puts it again.
  QTest::keyClick(grid, Qt::Key_Up);
  QCOMPARE(form.session()->loginState().currentCompanyNumber, 10);
  QCOMPARE(s.visibleButtons(), designLayout("A"));
  QVERIFY(s.find<QToolButton>("BotBackup")->isVisible());
  QVERIFY(s.prompter.events.isEmpty());  // no second access check
}

void tst_MenuGeralLogin::currentCompanyStaysHighlighted_data() {
  QTest::addColumn<QString>("action");
  QTest::addRow("click below the rows") << "below";
  QTest::addRow("Ctrl+click on the current row") << "ctrl-click";
  QTest::addRow("Ctrl+Space") << "ctrl-space";
}

// Whatever the user does in the grid, the current company's row is painted
// selected.
void tst_MenuGeralLogin::currentCompanyStaysHighlighted() {
  QFETCH(QString, action);
  MenuStation s;
  addAlfaBeta(s.db.connection());
  MenuGeralForm& form = s.start();
  logIn(s, "teste");
  auto* grid = s.find<CompanyGrid>("DBGrid1");
  grid->setFocus();
  QTRY_COMPARE(QApplication::focusWidget(), grid);
  QVERIFY(rowHighlighted(grid, 0));

  const QRect first = grid->visualRect(grid->model()->index(0, 0));
  if (action == "below") {
    const QRect last = grid->visualRect(grid->model()->index(1, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(20, last.bottom() + 20));
  } else if (action == "ctrl-click") {
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, first.center());
  } else {
    QTest::keyClick(grid, Qt::Key_Space, Qt::ControlModifier);
  }
  QCOMPARE(form.session()->loginState().currentCompanyNumber, 10);
  QVERIFY(rowHighlighted(grid, 0));
  QVERIFY(!rowHighlighted(grid, 1));
}

void tst_MenuGeralLogin::gridPaintsCellsAsTheStyle_data() {
  QTest::addColumn<bool>("focus");
  QTest::addColumn<bool>("otherUser");  // the list refilled with other rows
  QTest::addColumn<int>("row");         // made current after the first paint
  QTest::addRow("same row, focus in the fields") << false << false << 0;
  QTest::addRow("the rows change their selection") << false << false << 1;
  QTest::addRow("the rows change their selection, focus in the grid") << true << false << 1;
  QTest::addRow("other texts in the same places") << true << true << 0;
}

// The grid keeps the pictures of its cells; what it puts on the screen is
// what the style paints for the same rows in the same states: a cell whose
// text or selection changed since it was kept is painted anew.
void tst_MenuGeralLogin::gridPaintsCellsAsTheStyle() {
  QFETCH(bool, focus);
  QFETCH(bool, otherUser);
  QFETCH(int, row);

  MenuStation s;
  addAlfaBeta(s.db.connection());
  // Names as long as Alfa and Beta, so that their cells have the same sizes.
  LoginRows::addCompany(s.db.connection(), LoginRows::company("OUTRO", 30, "Gama", {}));
  LoginRows::addCompany(s.db.connection(), LoginRows::company("OUTRO", 40, "Delt", {}));
  LoginRows::addCredentials(s.db.connection(), "OUTRO", 40, "outro");
  MenuGeralForm& form = s.start();
  auto* grid = s.find<CompanyGrid>("DBGrid1");
  auto* cached = qobject_cast<CachedCellDelegate*>(grid->itemDelegate());
  QVERIFY(cached);
  auto* user = s.find<QLineEdit>("Edit_Utilizador");
  logIn(s, "teste");
  if (focus) {
    grid->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), grid);
  }

  // What the window holds after a paint of the grid.
  const auto screen = [&] {
    grid->viewport()->repaint();
    const QRect area(grid->viewport()->mapTo(&form, QPoint(0, 0)), grid->viewport()->size());
    return form.screen()
        ->grabWindow(form.winId())
        .toImage()
        .copy(area)
        .convertToFormat(QImage::Format_RGB32);
  };
  // Alfa's row selected, Beta's not; a cell is kept at its second paint.
  screen();
  screen();
  QVERIFY(cached->cachedCells() >= 4);
  if (otherUser) {
    user->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), user);
    user->clear();
    logIn(s, "outro");
    QCOMPARE(gridNames(s), (QStringList{"Delt", "Gama"}));
    if (focus) {
      grid->setFocus();
      QTRY_COMPARE(QApplication::focusWidget(), grid);
    }
  }
  grid->selectRow(row);
  QCOMPARE(grid->currentRowIndex(), row);

  // Painted from kept pictures where the keys match, then kept anew, then
  // all from the kept pictures.
  const QImage first = screen();
  const QImage second = screen();
  const int kept = cached->cachedCells();
  const QImage again = screen();
  QCOMPARE(cached->cachedCells(), kept);

  grid->setItemDelegate(new QStyledItemDelegate(grid));
  const QImage styled = screen();
  QVERIFY(!styled.isNull());
  QVERIFY(first == styled);
  QVERIFY(second == styled);
  QVERIFY(again == styled);
  // And through a grab, which paints into a picture of its own.
  const QImage styledGrab = grid->viewport()->grab().toImage();
  grid->setItemDelegate(cached);
  QVERIFY(grid->viewport()->grab().toImage() == styledGrab);
}

// The grid's pop-up menu opens where the user right-clicks, and the click
// leaves the current company alone: "Localizar Empresa" must not change it.
void tst_MenuGeralLogin::popupOpensAtThePointer() {
  MenuStation s;
  addAlfaBeta(s.db.connection());
  MenuGeralForm& form = s.start();
  logIn(s, "teste");
  auto* grid = s.find<CompanyGrid>("DBGrid1");
  auto* menu = s.find<QMenu>("PopupMenu1");
  const QPoint at = grid->visualRect(grid->model()->index(1, 0)).center();  // on Beta
  // Through the window, as the platform delivers it, so that the press also
  // asks for the context menu.
  QTest::mouseClick(form.windowHandle(), Qt::RightButton, {}, grid->viewport()->mapTo(&form, at));
  QTRY_VERIFY(menu->isVisible());
  QCOMPARE(menu->pos(), grid->viewport()->mapToGlobal(at));
  menu->hide();
  QCOMPARE(form.session()->loginState().currentCompanyNumber, 10);
  QCOMPARE(grid->currentRowIndex(), 0);
  QCOMPARE(s.visibleButtons(),
           (QStringList{"BotContab@100,20:Contas", "BotSalarios@140,20:Ordenados"}));
}

void tst_MenuGeralLogin::enteringUserFieldAgainHidesAll() {
  MenuStation s;
  addAlfaBeta(s.db.connection());
  s.start();
  logIn(s, "teste");
  QVERIFY(!s.visibleButtons().isEmpty());

  s.find<QLineEdit>("Edit_Utilizador")->setFocus();
  QTRY_COMPARE(QApplication::focusWidget(), s.find<QLineEdit>("Edit_Utilizador"));
  QCOMPARE(s.visibleButtons(), QStringList{});
  QCOMPARE(gridNames(s), QStringList{});

  QTest::keyClick(s.find<QLineEdit>("Edit_Utilizador"), Qt::Key_Return);
  QVERIFY(s.waitForCompanyList());
  QCOMPARE(gridNames(s), (QStringList{"Alfa", "Beta"}));
  QCOMPARE(s.visibleButtons().size(), 2);
}

void tst_MenuGeralLogin::dateButtonRestoresStartupDate() {
  MenuStation s;
  s.clock.set(QDate(2026, 12, 31));
  s.start();
  auto* date = s.find<QDateEdit>("Edit_Data");
  QCOMPARE(date->date(), QDate(2026, 12, 31));
  QCOMPARE(s.form->session()->loginState().startupYear, 2026);

  s.clock.set(QDate(2027, 1, 1));  // the program has run past midnight
  date->setDate(QDate(2026, 6, 1));
  QTest::mouseClick(s.find<QToolButton>("BotData"), Qt::LeftButton);
  QCOMPARE(date->date(), QDate(2026, 12, 31));
}

void tst_MenuGeralLogin::lookupDialogChoosesCompany_data() {
  QTest::addColumn<QString>("opener");  // how the user opens the lookup
  QTest::addColumn<bool>("choose");     // OK, else Cancel
  QTest::addColumn<int>("company");     // current afterwards
  QTest::addColumn<bool>("server");     // the server build's lookup
  QTest::addRow("Localizar, chosen") << "BotEmpresa" << true << 20 << false;
  QTest::addRow("Insert in the grid, chosen") << "Insert" << true << 20 << false;
  QTest::addRow("pop-up item, chosen") << "ProcurarEmpresa1" << true << 20 << false;
  QTest::addRow("Localizar, cancelled") << "BotEmpresa" << false << 10 << false;
  QTest::addRow("server build, Localizar, chosen") << "BotEmpresa" << true << 20 << true;
}

void tst_MenuGeralLogin::lookupDialogChoosesCompany() {
  QFETCH(QString, opener);
  QFETCH(bool, choose);
  QFETCH(int, company);
  QFETCH(bool, server);
  MenuStation s(server ? Variant::server() : Variant::workstation());
  addAlfaBeta(s.db.connection());
  MenuGeralForm& form = s.start();
  logIn(s, "teste");
  QCOMPARE(form.session()->loginState().currentCompanyNumber, 10);

  bool tabbing = false;
  QString title;
  QStringList headers;
  QList<int> widths, expectedWidths;
  bool columnsFit = false;
  int height = 0;
  bool driven = false;
  QTimer::singleShot(0, this, [&] {
    auto* dialog = qobject_cast<CompanyLookupDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    title = dialog->windowTitle();
    QAbstractItemModel* model = dialog->grid()->model();
    headers = {model->headerData(0, Qt::Horizontal).toString(),
               model->headerData(1, Qt::Horizontal).toString()};
    height = dialog->height();
    // EMPNOME 40 characters wide, EMPRESA 10 (or its title's width, so the
    // title can be read), however wide the dialog is.
    const int charWidth = dialog->grid()->fontMetrics().averageCharWidth();
    const int titleWidth = dialog->grid()->horizontalHeader()->sectionSizeHint(1);
    widths = {dialog->grid()->columnWidth(0), dialog->grid()->columnWidth(1)};
    tabbing = dialog->grid()->tabKeyNavigation();
    expectedWidths = {40 * charWidth, std::max(10 * charWidth, titleWidth)};
    // Both columns whole, without scrolling sideways.
    columnsFit =
        dialog->grid()->horizontalHeader()->length() <= dialog->grid()->viewport()->width();
    dialog->grid()->selectRow(1);  // Beta
    driven = true;
    if (choose)
      dialog->accept();
    else
      dialog->reject();
  });
  if (opener == "Insert") {
    auto* grid = s.find<CompanyGrid>("DBGrid1");
    grid->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), grid);
    QTest::keyClick(grid, Qt::Key_Insert);
  } else if (opener == "BotEmpresa") {
    QTest::mouseClick(s.find<QToolButton>("BotEmpresa"), Qt::LeftButton);
  } else {
    s.find<QAction>("ProcurarEmpresa1")->trigger();
  }
  QVERIFY(driven);
  QCOMPARE(title, QStringLiteral("Localizar Empresa"));
  QCOMPARE(headers, (QStringList{"Nome da Empresa", "Empresa Nº"}));
  QCOMPARE(widths, expectedWidths);
  QVERIFY(columnsFit);
  QVERIFY(height > 0 && height <= 209);
  // Tab walks the cells in the workstation's lookup; in the server's it
  // leaves the grid.
  QCOMPARE(tabbing, !server);
  QCOMPARE(form.session()->loginState().currentCompanyNumber, company);
  QCOMPARE(s.find<CompanyGrid>("DBGrid1")->currentRowIndex(), company == 20 ? 1 : 0);
  const QStringList expected =
      company == 20 ? QStringList{"BotPos@300,40:Caixa"}
                    : QStringList{"BotContab@100,20:Contas", "BotSalarios@140,20:Ordenados"};
  QCOMPARE(s.visibleButtons(), expected);
}

void tst_MenuGeralLogin::lookupLooks_data() {
  QTest::addColumn<bool>("server");
  QTest::addRow("workstation") << false;
  QTest::addRow("server") << true;
}

// Both grids mark their current row in the record indicator; the lookup
// speaks Portuguese and is a plain dialog with nothing to minimise or
// maximise.
void tst_MenuGeralLogin::lookupLooks() {
  QFETCH(bool, server);
  MenuStation s(server ? Variant::server() : Variant::workstation());
  addAlfaBeta(s.db.connection());
  MenuGeralForm& form = s.start();
  logIn(s, "teste");
  auto* grid = s.find<CompanyGrid>("DBGrid1");
  QCOMPARE(markedRows(grid), QList<int>{0});
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_Down);
  QCOMPARE(markedRows(grid), QList<int>{1});

  QList<int> markedAtOpening, markedAfterMove;
  QStringList buttons;
  Qt::WindowFlags flags;
  bool fixedSize = false;
  bool driven = false;
  QTimer::singleShot(0, this, [&] {
    auto* dialog = qobject_cast<CompanyLookupDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    markedAtOpening = markedRows(dialog->grid());
    dialog->grid()->selectRow(0);
    markedAfterMove = markedRows(dialog->grid());
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
      if (b->isVisible()) buttons << b->text();
    flags = dialog->windowFlags();
    fixedSize = dialog->minimumSize() == dialog->maximumSize();
    driven = true;
    dialog->reject();
  });
  QTest::mouseClick(s.find<QToolButton>("BotEmpresa"), Qt::LeftButton);
  QVERIFY(driven);
  QCOMPARE(markedAtOpening, QList<int>{1});
  QCOMPARE(markedAfterMove, QList<int>{0});
  buttons.sort();
  QCOMPARE(buttons, (QStringList{"Cancelar", "OK"}));
  QVERIFY(flags & Qt::CustomizeWindowHint);  // the platform adds no buttons of its own
  QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
  QVERIFY(fixedSize);
  QCOMPARE(form.session()->loginState().currentCompanyNumber, 20);  // cancelled
}

void tst_MenuGeralLogin::hostileUserNames_data() {
  QTest::addColumn<QString>("name");
  QTest::addRow("quote or") << "' or '1'='1";
  QTest::addRow("drop table") << "x'; drop table UTILEMPR; --";
  QTest::addRow("comment") << "ana'--";
  QTest::addRow("block comment") << "/* x */ ana";
  QTest::addRow("500 characters") << QString(500, QLatin1Char('z'));
}

void tst_MenuGeralLogin::hostileUserNames() {
  QFETCH(QString, name);
  MenuStation s;
  SampleRows::insertAll(s.db.connection());
  const int companies = LoginRows::count(s.db.connection(), "UTILEMPR");
  const int passwords = LoginRows::count(s.db.connection(), "UTILPASSWORD");
  const int handovers = LoginRows::count(s.db.connection(), "PARAMUTIL");
  s.start();
  logIn(s, name);
  QCOMPARE(s.find<QLineEdit>("Edit_Utilizador")->text(), name.toUpper());
  QCOMPARE(gridNames(s), QStringList{});
  QCOMPARE(s.visibleButtons(), QStringList{});
  QVERIFY(s.prompter.events.isEmpty());
  QVERIFY(!s.form->terminationRequested());
  QCOMPARE(LoginRows::count(s.db.connection(), "UTILEMPR"), companies);
  QCOMPARE(LoginRows::count(s.db.connection(), "UTILPASSWORD"), passwords);
  QCOMPARE(LoginRows::count(s.db.connection(), "PARAMUTIL"), handovers);
}

QS_TEST_MAIN(tst_MenuGeralLogin)
#include "tst_MenuGeralLogin.moc"
