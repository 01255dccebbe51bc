/*
 * Defines the program's logging categories; the message handler and filter rules in
 * DiagnosticLog.cpp match on the "qs." prefix, so a new name needs it too.
 */
#include "log/LogCategories.h"

namespace qs {

Q_LOGGING_CATEGORY(lcStart, "qs.start")
Q_LOGGING_CATEGORY(lcDb, "qs.db")
Q_LOGGING_CATEGORY(lcSchema, "qs.schema")
Q_LOGGING_CATEGORY(lcLogin, "qs.login")
Q_LOGGING_CATEGORY(lcLaunch, "qs.launch")
Q_LOGGING_CATEGORY(lcUpdate, "qs.update")
Q_LOGGING_CATEGORY(lcAlias, "qs.alias")
Q_LOGGING_CATEGORY(lcBackup, "qs.backup")
Q_LOGGING_CATEGORY(lcWeb, "qs.web")
Q_LOGGING_CATEGORY(lcUi, "qs.ui")
Q_LOGGING_CATEGORY(lcError, "qs.error")

}  // namespace qs
