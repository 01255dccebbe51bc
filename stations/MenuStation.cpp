#include "MenuStation.h"

#include "db/Query.h"
#include "login/LoginSequence.h"
#include "session/MenuSession.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "CentralSchema.h"
#include "ShownText.h"
#include "alias/AliasFile.h"
#include "app/MenuForms.h"
#include "modules/ModuleCatalogue.h"

namespace qs {

namespace {
// A failure, a short write included, ends the test program at once, since tests on a half-written
// station would mean nothing.
void write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
    qFatal("cannot write %s", qPrintable(path));
}
}  // namespace

// The root comes from the database, which is why db is declared before root in the struct: members
// are initialised in that order.
MenuStation::MenuStation(const Variant& v, int schemaMinor, const QString& engine)
    : variant(v), db(engine), root(db.root()) {
  CentralSchema::create(db.connection(), schemaMinor, true);
  write(root.computerNameFile(), "PC-TESTE\r\n");
  if (engine != QLatin1String("sqlite")) {
    write(root.settingsFile(), "[Database]\nEngine=" + engine.toLatin1() + "\n");
    writeStationType(variant.serverBuild ? "S\r\n" : "P\r\n");
    AliasFile(root.aliasFile())
        .replaceAlias({"QVXGERAL",
                       "MSSQL",
                       {"DATABASE NAME=" + db.params().databaseName, "TDS PACKET SIZE=8192",
                        "SERVER NAME=" + db.params().serverName, "USER NAME=QVX_ADM"}});
    // Leaves before the lines below, which would write the station type again, this time with a
    // server name.
    return;
  }
  // The first letter is S for the server build and P otherwise, with the server name right behind
  // it: "SSRVTESTE" is S and SRVTESTE.
  writeStationType(variant.serverBuild ? "SSRVTESTE\r\n" : "PSRVTESTE\r\n");
  // The server build leaves the aliases alone: its central alias was made
  // when the server was set up.
  if (variant.serverBuild)
    AliasFile(root.aliasFile())
        .replaceAlias({"QVXGERAL",
                       "MSSQL",
                       {"DATABASE NAME=QVXGERAL", "TDS PACKET SIZE=8192", "SERVER NAME=SRVTESTE",
                        "USER NAME=QVX_ADM"}});
}

void MenuStation::writeStationType(const QByteArray& line) { write(root.stationTypeFile(), line); }

MenuGeralForm& MenuStation::start() {
  MenuForms forms = MenuForms::create(variant, root, prompter, clock, starter);
  // Both parts are moved into members because `forms` ends with this function. The form is
  // declared after the schema and so is destroyed before it.
  schema = std::move(forms.schema);
  form = std::move(forms.form);
  form->show();
  if (!QTest::qWaitFor([this] { return form->startupDone(); }, 10000))
    qWarning("start-up did not finish");
  QCoreApplication::processEvents();
  return *form;
}

void MenuStation::logIn(const QString& name) {
  auto* user = find<QLineEdit>(QStringLiteral("Edit_Utilizador"));
  user->setFocus();
  if (!QTest::qWaitFor([user] { return QApplication::focusWidget() == user; }))
    qWarning("the user field did not take the focus");
  QTest::keyClicks(user, name);
  QTest::keyClick(user, Qt::Key_Return);
  if (!waitForCompanyList()) qWarning("the company list did not fill");
}

bool MenuStation::waitForCompanyList() {
  return QTest::qWaitFor(
      [this] {
        MenuSession* session = form ? form->session() : nullptr;
        LoginSequence* login = session ? session->login() : nullptr;
        return !login || !login->companyList().isFilling();
      },
      30000);
}

QStringList MenuStation::visibleButtons() const {
  QStringList shown;
  for (const Module& b : ModuleCatalogue::all()) {
    auto* button = find<QToolButton>(b.button);
    // A module whose button the form does not have is passed over, just like a hidden one.
    if (button && button->isVisible())
      shown << QStringLiteral("%1@%2,%3:%4")
                   .arg(b.button)
                   .arg(button->x())
                   .arg(button->y())
                   .arg(test::shownToolTip(button));
  }
  return shown;
}

}  // namespace qs
