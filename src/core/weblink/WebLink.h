#pragma once

#include <QString>
#include <optional>

namespace qs {

class ProgramStarter;
class Prompter;

// The link to the maker's web page behind the main form's logo: the address
// (Web/Address in Menu.ini) opened with the browser program Web/Browser
// names, or with the system's default browser when that is empty.
class WebLink {
 public:
  WebLink(QString address, QString browser);

  // Why the address is not opened, or an empty text when it may be. Only
  // http and https addresses with a host are opened, so that the setting
  // can never start a local program or open a local file.
  static QString refusal(const QString& address);

  // Starts the browser with the address as its one argument, without a
  // shell and without waiting. A refused address is shown (with the beep)
  // and starts nothing; a browser that cannot be started shows nothing.
  // The log says what the address was handed to and, once that program has
  // ended, its exit code.
  void open(ProgramStarter& starter, Prompter& prompter) const;

  // The program the browser is started from: its folder (also its working
  // folder) and its file. A name without a folder is looked for on the
  // program search path; none when it is not found there.
  struct Program {
    QString folder;
    QString file;
  };
  std::optional<Program> browserProgram() const;
  // The program that hands an address to the system's default browser.
  static QString systemBrowser();

 private:
  QString address_;
  QString browser_;
};

}  // namespace qs
