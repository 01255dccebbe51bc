// Computador.txt and TipoComputador.txt as start-up reads them: split into
// lines, decoded, and cut to the characters each value takes.
#include <QString>
#include <cstdint>
#include <cstdlib>

#include "station/StationFiles.h"

using qs::StationFiles;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const QStringList lines = StationFiles::splitLines(bytes);
  // Never more lines than line ends plus one, and none holding a line end.
  if (lines.size() > bytes.count('\n') + 1) std::abort();
  for (const QString& line : lines) {
    if (line.contains(QLatin1Char('\n'))) std::abort();
    for (int count : {0, 1, 30, 40, 41}) {
      const QString cut = StationFiles::firstCharacters(line, count);
      // A prefix, never longer than asked, and never half a surrogate pair.
      if (!line.startsWith(cut) || cut.size() > 2 * count) std::abort();
      if (!cut.isEmpty() && cut.back().isHighSurrogate()) std::abort();
      if (cut.size() < line.size() && cut.toUcs4().size() != count) std::abort();
    }
  }
  return 0;
}
