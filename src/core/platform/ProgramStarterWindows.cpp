#include <QDir>
#include <QFileInfo>
#include <QWinEventNotifier>
#include <iterator>
#include <string>
#include <vector>

#include "platform/ProgramStarter.h"
#include "platform/ShellStart.h"

#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>

namespace qs {
namespace {

// The shell starts the program with this process's own environment: the
// changes are made to it for the start and undone afterwards. The menu runs
// its starts on one thread, so no other start sees them.
class ScopedEnvironment {
 public:
  explicit ScopedEnvironment(const StartEnvironment& environment) {
    for (const QString& name : environment.withheld) change(name, nullptr);
    for (auto it = environment.values.cbegin(); it != environment.values.cend(); ++it) {
      const std::wstring value = it.value().toStdWString();
      change(it.key(), value.c_str());
    }
  }
  ~ScopedEnvironment() {
    for (auto it = saved_.crbegin(); it != saved_.crend(); ++it)
      SetEnvironmentVariableW(it->name.c_str(), it->had ? it->value.c_str() : nullptr);
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  struct Saved {
    std::wstring name;
    bool had;
    std::wstring value;
  };

  void change(const QString& name, const wchar_t* value) {
    Saved saved{name.toStdWString(), false, {}};
    const DWORD size = GetEnvironmentVariableW(saved.name.c_str(), nullptr, 0);
    if (size > 0) {
      std::vector<wchar_t> buffer(size);
      if (GetEnvironmentVariableW(saved.name.c_str(), buffer.data(), size) < size) {
        saved.had = true;
        saved.value = buffer.data();
      }
    }
    SetEnvironmentVariableW(saved.name.c_str(), value);
    saved_.push_back(std::move(saved));
  }

  std::vector<Saved> saved_;
};

}  // namespace

bool ProcessStarter::start(const QString& folder, const QString& file, const QStringList& arguments,
                           const StartEnvironment& environment) {
  processId_ = 0;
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
  const ScopedEnvironment scoped(environment);
  const unsigned long error = qs_shell_start(nullptr, nativeFolder.c_str(), nativeFile.c_str(),
                                             argv.data(), argv.size(), why, std::size(why), &pid);
  // Some of the system's texts name the file as an insert ("%1").
  failureText_ = error == 0 ? QString()
                            : QString::fromWCharArray(why).replace(QLatin1String("%1"),
                                                                   QDir::toNativeSeparators(file));
  // A refusal is logged by the caller, who knows what was being started.
  if (error == 0) processId_ = qint64(pid);
  return error == 0;
}

bool ProcessStarter::startWatched(const QString& folder, const QString& file,
                                  const QStringList& arguments, const StartEnvironment& environment,
                                  std::function<void(int)> ended) {
  if (!start(folder, file, arguments, environment)) return false;
  // The process is found by its id at once, while it cannot have ended
  // long enough for the id to name another.
  const HANDLE process = processId_ == 0
                             ? nullptr
                             : ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE,
                                             DWORD(processId_));
  if (!process) return true;
  auto* notifier = new QWinEventNotifier(process);
  QObject::connect(notifier, &QWinEventNotifier::activated, notifier,
                   [notifier, process, ended = std::move(ended)] {
                     DWORD code = DWORD(-1);
                     ::GetExitCodeProcess(process, &code);
                     notifier->setEnabled(false);
                     ::CloseHandle(process);
                     ended(int(code));
                     notifier->deleteLater();
                   });
  return true;
}

}  // namespace qs
