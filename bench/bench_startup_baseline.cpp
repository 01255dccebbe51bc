// The least a menu's start-up can cost: the application, one shown window of
// the menu's size and the central database opened and read once. Prints
// "login-ready" like the menu does when asked to.
#include <QApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QWidget>
#include <cstdio>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s DATABASE.sqlite\n", argv[0]);
    return 2;
  }
  QWidget window;
  window.setFixedSize(595, 499);
  window.show();
  QTimer::singleShot(0, &app, [&] {
    {
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "central");
      db.setDatabaseName(QString::fromLocal8Bit(argv[1]));
      db.setConnectOptions("QSQLITE_OPEN_READONLY");
      if (!db.open()) {
        std::fprintf(stderr, "%s\n", qPrintable(db.lastError().text()));
        QCoreApplication::exit(1);
        return;
      }
      QSqlQuery q(db);
      q.exec("SELECT * FROM UTILEMPR WHERE 1=0");
      db.close();
    }
    QSqlDatabase::removeDatabase("central");
    std::puts("login-ready");
    std::fflush(stdout);
    QCoreApplication::quit();
  });
  return app.exec();
}
