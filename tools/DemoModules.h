#pragma once

#include <QString>
#include <QVector>

namespace qs {

// The module programs of the demo station: for each module the file the
// menu starts (below Programas), the file its update copies from the share,
// and its update code in VERSAO.
struct DemoModule {
  QString updateCode;
  QString startedFile;    // relative to Programas
  QString publishedFile;  // on the share
};

class DemoModules {
 public:
  static const QVector<DemoModule>& all();
};

}  // namespace qs
