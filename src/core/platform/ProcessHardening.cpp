#include "platform/ProcessHardening.h"

#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

namespace qs {

void ProcessHardening::apply() {
#ifdef Q_OS_LINUX
  // Programs the menu starts are dumpable again: exec resets the flag.
  ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
#endif
}

}  // namespace qs
