// The least a menu's start-up to its first frame can cost, by the plainest
// means: one shown window of the menu's size with its three labelled fields
// and a table, the central database opened and its companies read once, the
// focus put in the first field. Prints "first-frame" as the menu does, once
// that frame is on the screen (the same FirstFrameReport).
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "app/FirstFrameReport.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s DATABASE.sqlite\n", argv[0]);
    return 2;
  }
  QWidget window;
  window.setFixedSize(595, 499);
  QLineEdit* first = nullptr;
  int y = 122;
  for (const char* caption : {"Utilizador", "Palavra Passe", "Data"}) {
    (new QLabel(QString::fromLatin1(caption), &window))->setGeometry(24, y, 96, 21);
    auto* edit = new QLineEdit(&window);
    edit->setGeometry(124, y, 200, 21);
    if (!first) first = edit;
    y += 26;
  }
  auto* table = new QTableView(&window);
  table->setGeometry(4, 204, 465, 192);
  QSqlQueryModel companies;

  bool ready = false;
  new qs::FirstFrameReport(&window, [&] { return ready && QApplication::focusWidget() == first; });
  window.show();
  QTimer::singleShot(0, &app, [&] {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "central");
    db.setDatabaseName(QString::fromLocal8Bit(argv[1]));
    if (!db.open()) {
      std::fprintf(stderr, "%s\n", qPrintable(db.lastError().text()));
      QCoreApplication::exit(1);
      return;
    }
    QSqlQuery all(db);
    all.setForwardOnly(true);
    if (!all.exec("SELECT * FROM EMPRESAS")) {
      std::fprintf(stderr, "%s\n", qPrintable(all.lastError().text()));
      QCoreApplication::exit(1);
      return;
    }
    while (all.next()) {
    }
    companies.setQuery("SELECT * FROM UTILEMPR WHERE UTIL = '' ORDER BY EMPNOME", db);
    table->setModel(&companies);
    window.activateWindow();
    first->setFocus();
    ready = true;
  });
  return app.exec();
}
