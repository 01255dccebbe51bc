#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "station/SettingsKeys.h"

namespace qs {

// A value of Menu.ini as it is written, where QSettings would change it:
// QSettings reads a value with a comma as a list, ends one at a semicolon,
// which starts a comment for it, and takes a backslash for an escape, so a
// web address or a Windows folder (D:\Logs\Menu) would lose part of itself.
class SettingValue {
 public:
  // What follows the "=" of the key's last line in its section, without the
  // blanks around it and without the double quotes that may enclose it.
  // None when the file's `bytes` do not have the key.
  static std::optional<QString> asWritten(const QByteArray& bytes, const SettingKey& setting);
};

}  // namespace qs
