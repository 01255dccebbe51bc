#pragma once

#include <QString>
#include <array>

#include "platform/PlatformDefaults.h"

namespace qs {

// A key of Menu.ini: its section, its name, what a missing key gives, and
// what it does, as a new station's Menu.ini explains it.
struct SettingKey {
  const char* section;
  const char* name;
  const char* fallback;
  const char* meaning;

  // "Section/Name", as QSettings names it.
  QString path() const {
    return QString::fromLatin1(section) + QLatin1Char('/') + QString::fromLatin1(name);
  }
  QString fallbackText() const { return QString::fromLatin1(fallback); }
};

// Every key the program reads from Menu.ini.
namespace settingkeys {
inline constexpr SettingKey kEngine{
    "Database", "Engine", "sqlite",
    "O motor da base de dados central: sqlite (um ficheiro abaixo de DataFolder), postgresql "
    "ou sqlserver."};
inline constexpr SettingKey kDataFolder{
    "Database", "DataFolder", "Dados",
    "sqlite: a pasta das bases, abaixo da raiz do posto; a central é "
    "<DataFolder>/<SERVER NAME>/QVXGERAL.sqlite."};
inline constexpr SettingKey kOdbcDriver{"Database", "OdbcDriver", platformdefaults::kOdbcDriver,
                                        "sqlserver: o nome do controlador ODBC."};
inline constexpr SettingKey kLockTimeout{
    "Database", "LockTimeout", "5",
    "Segundos que um comando espera por uma tabela que outro posto ou programa tem presa."};
inline constexpr SettingKey kWebAddress{
    "Web", "Address", "https://www.quilletsoft.pt/",
    "A página que o logótipo abre: um endereço http:// ou https://."};
inline constexpr SettingKey kWebBrowser{
    "Web", "Browser", "",
    "O navegador que a abre (um programa, ou um nome no caminho de procura); vazio: o do "
    "sistema."};
inline constexpr SettingKey kLogFolder{"Log", "Folder", "Registos",
                                       "A pasta do registo; relativa, abaixo da raiz do posto."};
inline constexpr SettingKey kLogLevel{"Log", "Level", "info",
                                      "info; debug para mais; off para nenhum registo."};

// In the order a Menu.ini lists them.
inline constexpr std::array<const SettingKey*, 8> kAll{&kEngine,      &kDataFolder, &kOdbcDriver,
                                                       &kLockTimeout, &kWebAddress, &kWebBrowser,
                                                       &kLogFolder,   &kLogLevel};
}  // namespace settingkeys

}  // namespace qs
