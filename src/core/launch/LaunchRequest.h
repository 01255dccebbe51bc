#pragma once

#include "db/Record.h"
#include "launch/LaunchFields.h"

namespace qs {

struct Module;

// What a click on a module button hands to each step of its launch, as it
// was at the click: the module, the login fields and the company list's
// current row (the user's UTILEMPR row of the company chosen).
struct LaunchRequest {
  const Module& module;
  LaunchFields fields;
  Record company;

  // EMPRESA of the company list's row; 0 without a row.
  int companyNumber() const { return company.integer(QStringLiteral("EMPRESA")); }
};

}  // namespace qs
