#pragma once

#include <QLoggingCategory>

// The areas of the diagnostic log, one category each. A line is written with
// the category of the area that did the work:
//
//   qCInfo(qs::lcLaunch).noquote() << "módulo" << key << "iniciado, pid" << pid;
//   qCDebug(qs::lcDb) << "consulta preparada" << elapsed << "ms";
//
// At the level `info` (the default) the debug lines of these categories are
// off and cost only the check of a flag; at `debug` they are written too.
// Where no log is installed only their warnings are on.
//
// Never log a secret: no user's password, no user name or password of the
// central database as the credential library gives them, no PASSWOR value of
// the users' table, no connection string or alias text that holds a password.
// Log the user's name, the alias's name and the engine, never what opens them.
// Nothing here formats a password, and nothing should.

namespace qs {

Q_DECLARE_LOGGING_CATEGORY(lcStart)   // qs.start: program, version, station, alias
Q_DECLARE_LOGGING_CATEGORY(lcDb)      // qs.db: central connection opened, lost, reopened
Q_DECLARE_LOGGING_CATEGORY(lcSchema)  // qs.schema: stored version, upgrade steps, waits
Q_DECLARE_LOGGING_CATEGORY(lcLogin)   // qs.login: user, companies, access check
Q_DECLARE_LOGGING_CATEGORY(lcLaunch)  // qs.launch: module, handover row, process started
Q_DECLARE_LOGGING_CATEGORY(lcUpdate)  // qs.update: versions, bytes copied, cancel
Q_DECLARE_LOGGING_CATEGORY(lcAlias)   // qs.alias: aliases written or kept
Q_DECLARE_LOGGING_CATEGORY(lcBackup)  // qs.backup: script, batches and their times
Q_DECLARE_LOGGING_CATEGORY(lcWeb)     // qs.web: address opened or refused
Q_DECLARE_LOGGING_CATEGORY(lcUi)      // qs.ui: every message box shown, with its text
Q_DECLARE_LOGGING_CATEGORY(lcError)   // qs.error: every error, with its cause

}  // namespace qs
