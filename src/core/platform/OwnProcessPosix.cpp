#include <QFileInfo>

#include "platform/OwnProcess.h"

namespace qs {

QString OwnProcess::programFolder(const char* argv0) {
  // Linux names the running file here; other systems fall back on argv[0].
  const QString target = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
  return QFileInfo(target.isEmpty() ? QString::fromLocal8Bit(argv0) : target).absolutePath();
}

void OwnProcess::attachParentConsole() {}

}  // namespace qs
