#pragma once

#include <QString>
#include <QStringList>
#include <mutex>

namespace qs {

// Keeps the secrets the program holds (the central database's user name and
// password, the password the user typed) out of the texts that come into it
// from outside: an engine's or a driver's error, a warning that Qt's SQL
// drivers print, the values of a row the engine refused. Those texts are
// cleaned where they come in (DbError, the log's handler for Qt's own
// messages); the program's own lines and messages never format a secret and
// are never rewritten, so that "empresa 1" stays "empresa 1" whatever the
// password is.
//
// In a text that comes in:
// - a list of values in brackets that holds a secret as one of its values
//   ("Failing row contains (PC-01, ANA, 1, ...)", a key's values) loses all
//   of them: "(…)". A row names its password beside values anyone may read,
//   and a mask in its place would say which one it is;
// - a secret quoted whole ('…', "…", […]) becomes ***, however short: that
//   is how engines quote the login they refused;
// - a secret of kShortest characters or more becomes *** also where it
//   stands between blanks or punctuation. A shorter one is left there: "a",
//   "1" or "A" are an engine's own words too, and a mask on them would
//   tell the secret. Letters, digits, "-", "_" and "@" join a word: "DEMO" is
//   not found in "DEMO-PC".
// Secrets are compared exactly, the longest first, so that one holding
// another is masked whole.
class SecretGuard {
 public:
  static constexpr int kShortest = 4;

  // From now on `secret` is kept out of what cleaned() returns; an empty
  // text is ignored. Thread-safe.
  void keepOut(const QString& secret);
  // `text` as it came from an engine or a driver, without the secrets.
  QString cleaned(const QString& text) const;

  // The program's own guard: what start-up and the launch keep out, what
  // the database layer and the log clean with. Kept until the program ends.
  static SecretGuard& program();

 private:
  mutable std::mutex mutex_;
  QStringList secrets_;  // longest first
};

}  // namespace qs
