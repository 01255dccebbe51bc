#include "weblink/WebLink.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include "log/LogCategories.h"
#include "platform/PlatformDefaults.h"
#include "platform/ProgramStarter.h"
#include "platform/Prompter.h"
#include "station/CentralCredentials.h"

namespace qs {

WebLink::WebLink(QString address, QString browser)
    : address_(std::move(address)), browser_(std::move(browser)) {}

QString WebLink::refusal(const QString& address) {
  const QUrl url(address, QUrl::StrictMode);
  const QString scheme = url.scheme();  // QUrl keeps schemes in lower case
  if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
      !url.host().isEmpty())
    return QString();
  return QStringLiteral(
             "O endereço da página na Internet não é válido: \"%1\". Em Menu.ini, Web/Address "
             "tem de ser um endereço http:// ou https://.")
      .arg(address);
}

QString WebLink::systemBrowser() { return platformdefaults::systemBrowser(); }

// An absolute path is split without checking that it exists, so a wrong one only shows when the
// start fails: /opt/web/browser gives folder /opt/web and file browser.
std::optional<WebLink::Program> WebLink::browserProgram() const {
  QString program = browser_.isEmpty() ? systemBrowser() : browser_;
  if (!QFileInfo(program).isAbsolute()) {
    // Never a program of that name from the current folder.
    program = QStandardPaths::findExecutable(program);
    if (program.isEmpty()) return std::nullopt;
  }
  const QFileInfo info(program);
  return Program{info.path(), info.fileName()};
}

void WebLink::open(ProgramStarter& starter, Prompter& prompter) const {
  const QString refused = refusal(address_);
  if (!refused.isEmpty()) {
    qCWarning(lcWeb).noquote() << "endereço recusado:" << address_;
    prompter.beep();
    prompter.message(refused);
    return;
  }
  // A browser that is not there, or does not start, is not reported.
  const std::optional<Program> browser = browserProgram();
  if (!browser) {
    qCWarning(lcWeb).noquote() << "endereço" << address_ << "não aberto: o navegador"
                               << (browser_.isEmpty() ? systemBrowser() : browser_)
                               << "não foi encontrado";
    return;
  }
  // The opener's answer comes when it ends: xdg-open, for one, tells by its
  // exit code that no browser took the address.
  const QString program = QDir::toNativeSeparators(QDir(browser->folder).filePath(browser->file));
  const auto ended = [address = address_, program](int code) {
    qCInfo(lcWeb).noquote() << "endereço" << address << "entregue a" << program
                            << (code < 0
                                    ? QStringLiteral("que não terminou por si")
                                    : QStringLiteral("que terminou com o código %1").arg(code));
  };
  // The central database's login is the menu's and its modules', never a
  // browser's: it would hand it on to everything it starts.
  StartEnvironment environment;
  environment.withheld = CentralCredentials::variableNames();
  if (starter.startWatched(browser->folder, browser->file, {address_}, environment, ended)) {
    const qint64 pid = starter.startedProcessId();
    qCInfo(lcWeb).noquote() << "endereço" << address_ << "entregue a"
                            << program +
                                   (pid > 0 ? QStringLiteral(", pid %1").arg(pid) : QString());
  } else {
    qCWarning(lcWeb).noquote() << "endereço" << address_ << "não aberto:" << program
                               << "não arrancou";
  }
}

}  // namespace qs
