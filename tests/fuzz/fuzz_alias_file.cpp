// Aliases.cfg as the alias file reads it: UTF-8 text parsed into aliases. A
// text it accepts must format back to a text that reads as the same aliases.
#include <QStringDecoder>
#include <cstdint>
#include <cstdlib>

#include "alias/AliasConfig.h"

using qs::AliasConfig;
using qs::Error;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  QStringDecoder decoder(QStringDecoder::Utf8);
  const QString text = decoder(bytes);
  if (decoder.hasError()) return 0;  // refused before parsing
  AliasConfig config;
  try {
    config = AliasConfig::parse(text);
  } catch (const Error& e) {
    if (e.category() != Error::Category::Alias) throw;
    return 0;
  }
  const QString formatted = config.format();
  try {
    const AliasConfig again = AliasConfig::parse(formatted);
    if (again.aliases() != config.aliases() || again.format() != formatted) std::abort();
  } catch (const Error&) {
    std::abort();  // what it wrote itself, it cannot read
  }
  return 0;
}
