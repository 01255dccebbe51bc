#include "platform/ProgramStarter.h"

#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <cerrno>
#include <csignal>
#include <thread>
#include <vector>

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

// The menu's own environment as it is now, with the changes asked for.
std::vector<QByteArray> environmentOf(const StartEnvironment& environment) {
  std::vector<QByteArray> variables;
  for (char** entry = environ; *entry; ++entry) {
    const QByteArray variable(*entry);
    const QString name = QString::fromLocal8Bit(variable.left(variable.indexOf('=')));
    if (!environment.withheld.contains(name) && !environment.values.contains(name))
      variables.push_back(variable);
  }
  for (auto it = environment.values.cbegin(); it != environment.values.cend(); ++it)
    variables.push_back((it.key() + QLatin1Char('=') + it.value()).toLocal8Bit());
  return variables;
}

// posix_spawn does not copy the menu's memory, as a fork would (its page
// tables grow with what the menu holds): a start costs the same whatever the
// menu has read. It says at once when the program could not be run. The
// program gets no input (the menu's own is never its), and shares the
// menu's output, its terminal. 0 when it could not start.
pid_t spawn(const QString& folder, const QString& file, const QStringList& arguments,
            const StartEnvironment& environment) {
  const QByteArray program = QFile::encodeName(QDir(folder).filePath(file));
  const QByteArray workingFolder = QFile::encodeName(folder);
  std::vector<QByteArray> texts{program};
  for (const QString& argument : arguments) texts.push_back(argument.toLocal8Bit());
  std::vector<char*> argv;
  for (QByteArray& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  std::vector<QByteArray> variables = environmentOf(environment);
  std::vector<char*> envp;
  for (QByteArray& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, workingFolder.constData());
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  SpawnAttributes attributes;
  pid_t pid = 0;
  const int error = posix_spawn(&pid, program.constData(), &actions, &attributes.attributes,
                                argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? pid : 0;
}

// Waits for `pid` to end, on a thread of its own, so that the menu leaves
// no zombie behind while it runs; its exit code (-1 when it did not end by
// itself) goes to `ended`, if any.
void reap(pid_t pid, std::function<void(int)> ended) {
  std::thread([pid, ended = std::move(ended)]() mutable {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!ended) return;
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Told on the event loop of the program's main thread.
    if (QCoreApplication* app = QCoreApplication::instance())
      QMetaObject::invokeMethod(
          app, [ended = std::move(ended), code] { ended(code); }, Qt::QueuedConnection);
  }).detach();
}

}  // namespace

bool ProcessStarter::start(const QString& folder, const QString& file, const QStringList& arguments,
                           const StartEnvironment& environment) {
  // A refusal is logged by the caller, who knows what was being started;
  // the caller also words why (the file is missing, is a folder, ...).
  return startWatched(folder, file, arguments, environment, {});
}

bool ProcessStarter::startWatched(const QString& folder, const QString& file,
                                  const QStringList& arguments, const StartEnvironment& environment,
                                  std::function<void(int)> ended) {
  processId_ = spawn(folder, file, arguments, environment);
  if (processId_ == 0) return false;
  reap(pid_t(processId_), std::move(ended));
  return true;
}

}  // namespace qs
