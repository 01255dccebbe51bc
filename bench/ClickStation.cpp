/*
 * Sets up a test database and the station files that go with it, then drives the real login form
 * with synthetic key events until a module button can be clicked. The constructor has to leave
 * schema and files complete, because logIn builds the form on the same root. installModule adds
 * the version rows and a program to start. Failures to write a file throw, while the later steps
 * report theirs by false or null.
 */
#include "ClickStation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <cstdio>

#include "CentralSchema.h"
#include "alias/AliasFile.h"
#include "app/MenuForms.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "login/LoginSequence.h"
#include "modules/ModuleCatalogue.h"
#include "session/MenuSession.h"

namespace qs {

namespace {

// Feeds both the VERSAO and the VERSAOLOCAL rows, so the two sides of the comparison cannot drift
// apart.
const QString kVersion = QStringLiteral("3.4.0");

// Makes the parent folders first, since opening a file for writing does not. A short write counts
// as a failure too.
void write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
    throw DbError(DbError::Kind::Data, "cannot write " + path);
}

}  // namespace

ClickStation::ClickStation(const QString& engine) : db(engine, "SRVTESTE"), root(db.root()) {
  CentralSchema::create(db.connection(), 9, true);
  write(root.computerNameFile(), "PC-TESTE\r\n");
  if (engine == QLatin1String("postgresql")) {
    // The type line names no server: the alias in the file stays in use.
    write(root.stationTypeFile(), "P\r\n");
    write(root.settingsFile(), "[Database]\nEngine=postgresql\n");
    // Database and server names come from the test database's own parameters. The alias still says
    // MSSQL; PostgreSQL is named only in the settings file.
    AliasFile(root.aliasFile())
        .replaceAlias({"QVXGERAL",
                       "MSSQL",
                       {"DATABASE NAME=" + db.params().databaseName, "TDS PACKET SIZE=8192",
                        "SERVER NAME=" + db.params().serverName, "USER NAME=QVX_ADM"}});
  } else {
    // Here the type line does carry the server: P, then at once the name the database was given
    // above.
    write(root.stationTypeFile(), "PSRVTESTE\r\n");
  }
}

// form is declared after schema and would be destroyed first anyway; the reset keeps that order if
// the members are ever rearranged.
ClickStation::~ClickStation() { form.reset(); }

bool ClickStation::installModule(const Module& module, const QStringList& computers) {
  Connection& c = db.connection();
  c.execute(QStringLiteral("INSERT INTO VERSAO (DESC_PROG, DATAHORA, SERVIDOR, VERSAO) "
                           "VALUES (:CODE, NULL, 'Partilha/', :VERSION)"),
            {{"CODE", module.updateCode}, {"VERSION", kVersion}});
  for (const QString& computer : computers)
    c.execute(QStringLiteral("INSERT INTO VERSAOLOCAL (COMP_NAME, DESC_PROG, DATAHORA, SERVIDOR, "
                             "VERSAO) VALUES (:COMPUTER, :CODE, NULL, 'Partilha/', :VERSION)"),
              {{"COMPUTER", computer}, {"CODE", module.updateCode}, {"VERSION", kVersion}});
  // The module: a program that ends at once.
  const QString folder = root.moduleFolder(module.folder);
  const QString program = QDir(folder).filePath(module.startedFile);
  QDir().mkpath(folder);
  // QFile::copy never overwrites, so a program already at this path gives false, after the rows
  // above have been written.
  if (!QFile::copy(QStandardPaths::findExecutable("true"), program)) return false;
  return QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QToolButton* ClickStation::logIn(ProgramStarter& starter, const QString& user,
                                 const QString& password, const Module& module) {
  MenuForms forms = MenuForms::create(variant, root, prompter, clock, starter);
  schema = std::move(forms.schema);
  form = std::move(forms.form);
  form->show();
  // Start-up can be done without the login being ready, so both are asked. The wait runs the event
  // loop for up to a minute.
  if (!QTest::qWaitFor([&] { return form->startupDone(); }, 60000) || !form->loginReady()) {
    std::fprintf(stderr, "start-up failed: %s\n", qPrintable(prompter.events.join("; ")));
    return nullptr;
  }
  auto* userField = find<QLineEdit>("Edit_Utilizador");
  userField->setFocus();
  QTest::keyClicks(userField, user);
  QTest::keyClick(userField, Qt::Key_Return);
  // The list fills between events; its first company lays out the buttons.
  if (!QTest::qWaitFor([&] { return !form->session()->login()->companyList().isFilling(); },
                       60000)) {
    std::fprintf(stderr, "the company list did not fill\n");
    return nullptr;
  }
  QTest::keyClicks(find<QLineEdit>("Edit_Password"), password);
  QToolButton* button = find<QToolButton>(module.button);
  // A button that exists but is hidden counts as missing, as a user could not click it.
  if (!button || !button->isVisible()) {
    std::fprintf(stderr, "the login did not show %s: %s\n", qPrintable(module.button),
                 qPrintable(prompter.events.join("; ")));
    return nullptr;
  }
  return button;
}

}  // namespace qs
