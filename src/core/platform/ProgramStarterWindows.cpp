/*
 * Turns the Qt strings of a start request into the wide strings of the C function and keeps its
 * error text for failureText().
 */
#include <QDir>
#include <iterator>
#include <string>
#include <vector>

#include "platform/ProgramStarter.h"
#include "platform/ShellStart.h"

namespace qs {

bool ProcessStarter::start(const QString& folder, const QString& file,
                           const QStringList& arguments) {
  const std::wstring nativeFolder = QDir::toNativeSeparators(folder).toStdWString();
  const std::wstring nativeFile = QDir::toNativeSeparators(file).toStdWString();
  std::vector<std::wstring> texts;
  for (const QString& argument : arguments) texts.push_back(argument.toStdWString());
  // Filled only once `texts` is complete: growing that vector moves its strings and would leave
  // these pointers dangling.
  std::vector<const wchar_t*> argv;
  for (const std::wstring& text : texts) argv.push_back(text.c_str());
  wchar_t why[512];
  const unsigned long error = qs_shell_start(nullptr, nativeFolder.c_str(), nativeFile.c_str(),
                                             argv.data(), argv.size(), why, std::size(why));
  // A successful start clears the previous failure's text.
  failureText_ = error == 0 ? QString() : QString::fromWCharArray(why);
  return error == 0;
}

}  // namespace qs
