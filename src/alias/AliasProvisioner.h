#pragma once

#include <QString>

#include "alias/AliasFile.h"

namespace qs {

// Keeps the computer's aliases pointing at the servers the central tables
// name. Disabled (the server build), every operation does nothing.
class AliasProvisioner {
 public:
  AliasProvisioner(AliasFile file, bool enabled) : file_(std::move(file)), enabled_(enabled) {}
  bool enabled() const { return enabled_; }
  const AliasFile& file() const { return file_; }

  // The central alias "QVXGERAL" for the given server; nothing when the
  // server name is empty.
  void createAliasNameQvxGeral(const QString& serverName);

 private:
  AliasFile file_;
  bool enabled_;
};

}  // namespace qs
