#include <spawn.h>
#include <sys/wait.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <csignal>
#include <thread>
#include <vector>

#include "log/LogCategories.h"
#include "platform/ProgramStarter.h"

extern char** environ;

namespace qs {
namespace {

// The program's own signal settings are not the started one's: it starts
// with every signal at its default and none blocked, in a session of its
// own, so that a terminal's Ctrl+C meant for the menu leaves it alone.
struct SpawnAttributes {
  posix_spawnattr_t attributes;
  SpawnAttributes() {
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
  }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attributes); }
};

}  // namespace

bool ProcessStarter::start(const QString& folder, const QString& file,
                           const QStringList& arguments) {
  const QString path = QDir(folder).filePath(file);
  const QByteArray program = QFile::encodeName(path);
  const QByteArray workingFolder = QFile::encodeName(folder);
  std::vector<QByteArray> texts{program};
  for (const QString& argument : arguments) texts.push_back(argument.toLocal8Bit());
  std::vector<char*> argv;
  for (QByteArray& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);

  // posix_spawn does not copy the menu's memory, as a fork would (its page
  // tables grow with what the menu holds): a start costs the same whatever
  // the menu has read. It says at once when the program could not be run.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, workingFolder.constData());
  SpawnAttributes attributes;
  pid_t pid = 0;
  const int error = posix_spawn(&pid, program.constData(), &actions, &attributes.attributes,
                                argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // A refusal is logged by the caller, who knows what was being started;
  // the caller also words why (the file is missing, is a folder, ...).
  if (error != 0) return false;
  qCInfo(lcLaunch).noquote() << path << "iniciado, pid" << pid;
  // The menu does not wait for it, but takes its exit status when it ends,
  // so that it leaves no zombie behind for as long as the menu runs.
  std::thread([pid] {
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace qs
