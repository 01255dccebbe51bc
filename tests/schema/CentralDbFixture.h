#pragma once

// A fresh central database at a chosen schema version for the schema tests.

#include <memory>

#include "CentralSchema.h"
#include "PgSkip.h"
#include "TestDatabase.h"

// Declares `name`, a TestDatabase on `engine` whose central tables are at
// schema "01.<minor>" (with or without ACTUAL_VERSAO). Skips the test row when
// PostgreSQL is wanted and absent (fails under CI=true).
#define QS_CENTRAL_DB(name, engine, minor, withVersionTable) \
  QS_REQUIRE_ENGINE(engine);                                 \
  auto name = std::make_unique<qs::TestDatabase>(engine);    \
  qs::CentralSchema::create(name->connection(), minor, withVersionTable)
