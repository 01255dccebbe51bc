#include "DemoRows.h"

#include <QDateTime>
#include <QStringList>

#include "CentralSchema.h"
#include "DemoModules.h"
#include "db/Connection.h"
#include "db/Query.h"

namespace qs {

namespace {

// An INSERT of the given columns, every value bound. The column names are
// this file's own.
void insert(Connection& connection, const QString& table, const QVariantMap& row) {
  const QStringList columns = row.keys();
  QStringList parameters;
  for (const QString& column : columns) parameters << QLatin1Char(':') + column;
  connection.execute(
      QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
          .arg(table, columns.join(QStringLiteral(", ")), parameters.join(QStringLiteral(", "))),
      row);
}

struct Company {
  int number;
  const char* name;
  const char* prefix;  // of its module database names
};

const Company kCompanies[] = {
    {1, "Tecelagem Ribeiro, Lda", "TR"},
    {2, "Cartonagem do Norte, S.A.", "CN"},
    {3, "Confecções Alves, Lda", "CA"},
    {4, "Gráfica Central, Lda", "GC"},
};

const char* companyName(int number) {
  for (const Company& company : kCompanies)
    if (company.number == number) return company.name;
  return "";
}

// A module the user has in a company: its UTILEMPR word and the hint shown.
struct Right {
  const char* word;
  const char* hint;
};

// The buttons of one UTILEMPR row lie side by side, in the order given. The
// upgrade to "01.002" adds 4 to every LEFT and puts every button at TOP 25,
// so they end up 40 pixels apart from 10 on.
void insertRights(Connection& connection, const QString& user, int company,
                  std::initializer_list<Right> rights) {
  QVariantMap row{
      {"EMPNOME", QString::fromUtf8(companyName(company))}, {"EMPRESA", company}, {"UTIL", user}};
  int left = 6;
  for (const Right& right : rights) {
    const QString word = QString::fromLatin1(right.word);
    row.insert(word, QStringLiteral("S"));
    row.insert(QStringLiteral("LEFT") + word, left);
    row.insert(QStringLiteral("HINT") + word, QString::fromUtf8(right.hint));
    left += 40;
  }
  insert(connection, QStringLiteral("UTILEMPR"), row);
}

void insertCredentials(Connection& connection, const QString& user, int company,
                       const QString& dbUser) {
  insert(connection, QStringLiteral("UTILPASSWORD"),
         {{"UTIL", user}, {"EMPRESA", company}, {"BDUSERNAME", dbUser}, {"BDPASSWORD", QString()}});
}

void insertCompanies(Connection& connection) {
  for (const Company& company : kCompanies) {
    const QString prefix = QString::fromLatin1(company.prefix);
    const QString server = QStringLiteral("DEMOSRV");
    insert(connection, QStringLiteral("EMPRESAS"),
           {{"EMPNRO", company.number},
            {"NOME", QString::fromUtf8(company.name)},
            {"LOCALIDADE", QStringLiteral("Guimarães")},
            {"BDCONTAB", prefix + QStringLiteral("CONTAB")},
            {"BDFACTURA", prefix + QStringLiteral("FACTURA")},
            {"BDSALARIOS", prefix + QStringLiteral("SALARIOS")},
            {"BDESPECIF01", prefix + QStringLiteral("ESPEC01")},
            {"BDESPECIF02", prefix + QStringLiteral("ESPEC02")},
            {"MTBDCONTAB", server},
            {"MTBDFACTURA", server},
            {"MTBDSALARIOS", server},
            {"MTBDESPECIF01", server},
            {"MTBDESPECIF02", server}});
  }
}

void insertUsers(Connection& connection) {
  const QString ana = QStringLiteral("ANA");
  insertRights(connection, ana, 1,
               {{"MODULOBASE", "Módulo Base"},
                {"CONTAB", "Contabilidade Geral e Analítica"},
                {"IMOBILIZADO", "Imobilizado"},
                {"FACTURACAO", "Facturação"},
                {"CCORRENTES", "C/Correntes"},
                {"ENCOMENDAS", "Encomendas Clientes"},
                {"STOCKS", "Stocks e Compras"},
                {"SALARIOS", "Salarios"},
                {"REPORT", "Elaboração de Reports"},
                {"ESPECIFICO03", "Indústrias Texteis"},
                {"CORTANTES", "Cortantes"}});
  insertRights(connection, ana, 2,
               {{"MODULOBASE", "Módulo Base"},
                {"CONTAB", "Contabilidade Geral e Analítica"},
                {"STOCKS", "Stocks e Compras"},
                {"ESPECIFICO04", "Indústrias de Embalagens"},
                {"REPORT", "Elaboração de Reports"}});
  insertRights(
      connection, ana, 3,
      {{"MODULOBASE", "Módulo Base"}, {"SALARIOS", "Salarios"}, {"CONFEX", "Confeccionados"}});
  insertRights(connection, ana, 4,
               {{"MODULOBASE", "Módulo Base"},
                {"CONTAB", "Contabilidade Geral e Analítica"},
                {"ESPECIFICO02", "Indústrias de Embalagens"}});
  for (int company : {1, 2, 3, 4})
    insertCredentials(connection, ana, company, QStringLiteral("ana"));

  const QString rui = QStringLiteral("RUI");
  insertRights(
      connection, rui, 3,
      {{"MODULOBASE", "Módulo Base"}, {"FACTURACAO", "Facturação"}, {"CONFEX", "Confeccionados"}});
  insertCredentials(connection, rui, 3, QStringLiteral("rui"));

  // EVA's list opens on Cartonagem do Norte, for which she has no
  // credentials; those of Gráfica Central do not help her.
  const QString eva = QStringLiteral("EVA");
  insertRights(connection, eva, 2, {{"MODULOBASE", "Módulo Base"}, {"STOCKS", "Stocks e Compras"}});
  insertRights(connection, eva, 4, {{"MODULOBASE", "Módulo Base"}});
  insertCredentials(connection, eva, 4, QStringLiteral("eva"));
}

void insertPublishedVersions(Connection& connection) {
  const QDateTime published(QDate(2026, 11, 30), QTime(18, 0));
  for (const DemoModule& module : DemoModules::all())
    insert(connection, QStringLiteral("VERSAO"),
           {{"DESC_PROG", module.updateCode},
            {"DATAHORA", published},
            {"SERVIDOR", QStringLiteral("Partilha/")},
            {"VERSAO", QStringLiteral("2.10")}});
}

}  // namespace

void DemoRows::create(Connection& connection) {
  CentralSchema::create(connection, 0, true);
  Transaction transaction(connection);
  insertCompanies(connection);
  insertUsers(connection);
  insertPublishedVersions(connection);
  transaction.commit();
}

bool DemoRows::grantBackup(Connection& connection, const QString& user, const QString& script) {
  Query utilempr(connection, QStringLiteral("SELECT * FROM UTILEMPR WHERE UTIL = :WUtil"));
  utilempr.setParam(QStringLiteral("WUtil"), user);
  utilempr.open();
  if (utilempr.columnIndex(QStringLiteral("COPIAS")) < 0 ||
      utilempr.columnIndex(QStringLiteral("PATHCOPIAS")) < 0)
    return false;
  utilempr.close();
  Transaction transaction(connection);
  connection.execute(
      QStringLiteral("UPDATE UTILEMPR SET COPIAS = 'S', PATHCOPIAS = :Script WHERE UTIL = :WUtil"),
      {{"Script", script}, {"WUtil", user}});
  transaction.commit();
  return true;
}

}  // namespace qs
