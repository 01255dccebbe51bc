/*
 * Finds the program's folder through /proc and its user through the account database; the console
 * step does nothing here.
 */
#include <pwd.h>
#include <unistd.h>

#include <QFileInfo>
#include <vector>

#include "platform/OwnProcess.h"

namespace qs {

QString OwnProcess::programFolder(const char* argv0) {
  // Linux names the running file here; other systems fall back on argv[0].
  const QString target = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
  return QFileInfo(target.isEmpty() ? QString::fromLocal8Bit(argv0) : target).absolutePath();
}

void OwnProcess::attachParentConsole() {}

QString OwnProcess::userName() {
  const uid_t uid = ::geteuid();
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // getpwuid_r also returns 0 when no account matches, leaving `found` null, so both are tested;
  // user 1234 then gives "uid 1234".
  if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
    return QString::fromLocal8Bit(found->pw_name);
  return QStringLiteral("uid %1").arg(uid);
}

}  // namespace qs
