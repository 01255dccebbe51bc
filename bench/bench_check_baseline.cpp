// The yardstick of the station check: a small Qt Core + Qt Sql program that
// makes the check's reads by the plainest means and prints what it found.
// Arguments: the station root and the central database file. Reads the
// computer-name and station-type files, the settings file when there is one
// and the alias file's central alias, asks the system whether the station's
// root, log folder and programs folder may be written, opens the SQLite
// database, probes EMPRESAS, reads the schema version and the published
// versions' shares, and asks whether the database file and its folder may
// be written. Exits 0 when all was read.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <cstdio>

#include <unistd.h>

namespace {

QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray firstLine(const QByteArray& bytes) {
  const qsizetype end = bytes.indexOf('\n');
  return (end < 0 ? bytes : bytes.left(end)).trimmed();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 3) return 2;
  const QDir root(args[1]);
  const QDir station(root.filePath(QStringLiteral("Programas/Computador")));
  const QByteArray computer = firstLine(readFile(station.filePath("Computador.txt")));
  const QByteArray type = firstLine(readFile(station.filePath("TipoComputador.txt")));
  readFile(root.filePath(QStringLiteral("Menu.ini")));
  const QByteArray aliases = readFile(root.filePath(QStringLiteral("Aliases.cfg")));
  const qsizetype central = aliases.indexOf("[QVXGERAL]");
  std::printf("Computador: \"%s\"\nTipo de computador: \"%s\"\nServidor: \"%s\"\n",
              computer.constData(), type.left(1).constData(), type.mid(1).constData());
  if (central < 0) return 1;
  std::printf("%s\n", aliases.mid(central, aliases.indexOf("\n\n", central) - central).constData());
  for (const char* folder : {".", "Registos", "Programas"})
    std::printf("%s: %s\n", folder,
                ::access(QFile::encodeName(root.filePath(folder)).constData(), W_OK | X_OK) == 0
                    ? "pode gravar"
                    : "não");

  QString version;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(args[2]);
    if (!db.open()) return 1;
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("SELECT * FROM EMPRESAS WHERE 1=0"))) return 1;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT VERSAO FROM ACTUAL_VERSAO WHERE EMPRESA=9999 AND "
                               "PROGRAMA='MENUGER'")) ||
        !q.next())
      return 1;
    version = q.value(0).toString();
    QSqlQuery shares(db);
    if (!shares.exec(QStringLiteral("SELECT * FROM VERSAO"))) return 1;
    while (shares.next()) std::printf("%s\n", shares.value(2).toString().toUtf8().constData());
  }
  const QByteArray file = QFile::encodeName(args[2]);
  std::printf("base: %s\n", ::access(file.constData(), W_OK) == 0 ? "pode gravar" : "não");
  QSqlDatabase::removeDatabase(QSqlDatabase::defaultConnection);
  std::printf("Versão do esquema: \"%s\"\n", version.toUtf8().constData());
  return 0;
}
