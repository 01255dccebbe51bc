#pragma once

#include <QString>
#include <QStringList>

namespace qs {

// Starts a program file from a folder, with that folder as its working folder,
// without waiting for it. Never through a shell.
class ProgramStarter {
 public:
  virtual ~ProgramStarter() = default;
  // Returns false when the program could not be started; callers may ignore it.
  virtual bool start(const QString& folder, const QString& file,
                     const QStringList& arguments = {}) = 0;
};

class ProcessStarter : public ProgramStarter {
 public:
  bool start(const QString& folder, const QString& file,
             const QStringList& arguments = {}) override;
};

}  // namespace qs
