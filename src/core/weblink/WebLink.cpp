#include "weblink/WebLink.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include "log/LogCategories.h"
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

QString WebLink::systemBrowser() {
#if defined(Q_OS_WIN)
  // Explorer hands an address to the default browser; the one of the
  // system's own folder, never one found on the search path.
  return QDir(QDir::fromNativeSeparators(qEnvironmentVariable("SystemRoot", "C:\\Windows")))
      .filePath(QStringLiteral("explorer.exe"));
#elif defined(Q_OS_MACOS)
  return QStringLiteral("open");
#else
  return QStringLiteral("xdg-open");
#endif
}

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
  const QString program = QDir(browser->folder).filePath(browser->file);
  // The central database's login is the menu's and its modules', never a
  // browser's: it would hand it on to everything it starts.
  StartEnvironment environment;
  environment.withheld = CentralCredentials::variableNames();
  if (starter.start(browser->folder, browser->file, {address_}, environment))
    qCInfo(lcWeb).noquote() << "endereço" << address_ << "aberto com" << program;
  else
    qCWarning(lcWeb).noquote() << "endereço" << address_ << "não aberto:" << program
                               << "não arrancou";
}

}  // namespace qs
