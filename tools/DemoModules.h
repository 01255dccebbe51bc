#pragma once

#include <QString>
#include <QVector>

namespace qs {

// The module programs of the demo station: for each module the file the
// menu starts (below Programas), the file its update copies from the share,
// its update code in VERSAO and the application key of its handover row.
struct DemoModule {
  QString applicationKey;
  QString updateCode;
  QString startedFile;    // relative to Programas
  QString publishedFile;  // on the share
};

class DemoModules {
 public:
  static const QVector<DemoModule>& all();
  // The application key of the module started as `fileName` (a bare file
  // name, letter case included); empty for another file.
  static QString applicationKeyFor(const QString& fileName);
};

}  // namespace qs
