#include "log/LogCategories.h"

namespace qs {

// Without a log (a tool, a test, Log/Level=off) only warnings reach the
// terminal; DiagnosticLog::install() turns the info lines on.

Q_LOGGING_CATEGORY(lcStart, "qs.start", QtWarningMsg)
Q_LOGGING_CATEGORY(lcDb, "qs.db", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSchema, "qs.schema", QtWarningMsg)
Q_LOGGING_CATEGORY(lcLogin, "qs.login", QtWarningMsg)
Q_LOGGING_CATEGORY(lcLaunch, "qs.launch", QtWarningMsg)
Q_LOGGING_CATEGORY(lcUpdate, "qs.update", QtWarningMsg)
Q_LOGGING_CATEGORY(lcAlias, "qs.alias", QtWarningMsg)
Q_LOGGING_CATEGORY(lcBackup, "qs.backup", QtWarningMsg)
Q_LOGGING_CATEGORY(lcWeb, "qs.web", QtWarningMsg)
Q_LOGGING_CATEGORY(lcUi, "qs.ui", QtWarningMsg)
Q_LOGGING_CATEGORY(lcError, "qs.error", QtWarningMsg)

}  // namespace qs
