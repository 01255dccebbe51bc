#include <QDir>
#include <QFileInfo>
#include <iterator>
#include <string>
#include <vector>

#include "log/LogCategories.h"
#include "platform/ProgramStarter.h"
#include "platform/ShellStart.h"

namespace qs {

bool ProcessStarter::start(const QString& folder, const QString& file,
                           const QStringList& arguments) {
  // The shell would open a folder in Explorer: only a file is a program.
  if (QFileInfo(QDir(folder).filePath(file)).isDir()) {
    failureText_.clear();
    return false;
  }
  const std::wstring nativeFolder = QDir::toNativeSeparators(folder).toStdWString();
  const std::wstring nativeFile = QDir::toNativeSeparators(file).toStdWString();
  std::vector<std::wstring> texts;
  for (const QString& argument : arguments) texts.push_back(argument.toStdWString());
  std::vector<const wchar_t*> argv;
  for (const std::wstring& text : texts) argv.push_back(text.c_str());
  wchar_t why[512];
  unsigned long pid = 0;
  const unsigned long error = qs_shell_start(nullptr, nativeFolder.c_str(), nativeFile.c_str(),
                                             argv.data(), argv.size(), why, std::size(why), &pid);
  // Some of the system's texts name the file as an insert ("%1").
  failureText_ = error == 0 ? QString()
                            : QString::fromWCharArray(why).replace(
                                  QLatin1String("%1"), QDir::toNativeSeparators(file));
  // A refusal is logged by the caller, who knows what was being started.
  if (error == 0)
    qCInfo(lcLaunch).noquote() << QDir(folder).filePath(file) << "iniciado, pid" << pid;
  return error == 0;
}

}  // namespace qs
