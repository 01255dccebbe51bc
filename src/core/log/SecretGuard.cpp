#include "log/SecretGuard.h"

#include <algorithm>

namespace qs {
namespace {

const QString kMask = QStringLiteral("***");

bool isWordCharacter(QChar c) {
  return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'@';
}

// Whether the character at `at` joins what stands on each side of it into
// one word: a letter, a digit, "-", "_", "@", and a "." between two of
// them ("DEMO.PC", "1.5"), not the full stop that ends a sentence. The
// text's ends join nothing.
bool joins(const QString& text, qsizetype at) {
  if (at < 0 || at >= text.size()) return false;
  const QChar c = text.at(at);
  if (isWordCharacter(c)) return true;
  return c == u'.' && at > 0 && at + 1 < text.size() && text.at(at - 1).isLetterOrNumber() &&
         text.at(at + 1).isLetterOrNumber();
}

// Whether the characters at `before` and `after` are a pair of quotes
// around what stands between them.
bool quotedBy(const QString& text, qsizetype before, qsizetype after) {
  if (before < 0 || after >= text.size()) return false;
  const QChar open = text.at(before);
  const QChar close = text.at(after);
  return (open == u'"' && close == u'"') || (open == u'\'' && close == u'\'') ||
         (open == u'`' && close == u'`') || (open == u'[' && close == u']');
}

// Each bracketed list of values that holds one of `secrets` as a value of
// its own loses all its values. Values are separated as engines write them,
// by ", ".
void leaveOutLists(QString& text, const QStringList& secrets) {
  for (qsizetype open = text.indexOf(u'('); open >= 0; open = text.indexOf(u'(', open + 1)) {
    qsizetype close = open + 1;
    for (int depth = 1; close < text.size(); ++close) {
      if (text.at(close) == u'(') ++depth;
      if (text.at(close) == u')' && --depth == 0) break;
    }
    if (close >= text.size()) return;  // no list closes here, nor further on
    const QString separator = QStringLiteral(", ");
    const QString values = separator + text.mid(open + 1, close - open - 1) + separator;
    const bool holdsSecret = std::any_of(secrets.begin(), secrets.end(), [&](const QString& s) {
      return values.contains(separator + s + separator);
    });
    if (holdsSecret) text.replace(open + 1, close - open - 1, QStringLiteral("…"));
  }
}

}  // namespace

void SecretGuard::keepOut(const QString& secret) {
  if (secret.isEmpty()) return;
  const std::lock_guard<std::mutex> lock(mutex_);
  if (secrets_.contains(secret)) return;
  secrets_ << secret;
  // One secret may hold another ("MARIA" in "MARIA 2027"): the one that
  // holds it is masked whole first, or the rest of it would be left.
  std::stable_sort(secrets_.begin(), secrets_.end(),
                   [](const QString& a, const QString& b) { return a.size() > b.size(); });
}

QString SecretGuard::cleaned(const QString& text) const {
  QStringList secrets;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    secrets = secrets_;
  }
  if (secrets.isEmpty() || text.isEmpty()) return text;
  QString out = text;
  leaveOutLists(out, secrets);
  for (const QString& secret : secrets) {
    const bool distinctive = secret.size() >= kShortest;
    for (qsizetype at = out.indexOf(secret); at >= 0; at = out.indexOf(secret, at)) {
      const qsizetype after = at + secret.size();
      const bool whole = !joins(out, at - 1) && !joins(out, after);
      if (quotedBy(out, at - 1, after) || (distinctive && whole)) {
        out.replace(at, secret.size(), kMask);
        at += kMask.size();
      } else {
        at += 1;
      }
    }
  }
  return out;
}

SecretGuard& SecretGuard::program() {
  // Never destroyed: an error may still be cleaned while the program ends.
  static SecretGuard* const guard = new SecretGuard;
  return *guard;
}

}  // namespace qs
