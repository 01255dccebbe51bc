/*
 * Lists the menu's pictures by name, each with a function that draws it when called, so building
 * the list draws nothing. The fixed pictures come first, then one for each module button in the
 * order of ModuleButton::all().
 */
#include "login/MenuPictureCatalogue.h"

#include <QPixmap>

#include "login/MenuPictures.h"
#include "login/ModuleButton.h"

namespace qs {

namespace {

QVector<MenuPictureCatalogue::Entry> makeAll() {
  QVector<MenuPictureCatalogue::Entry> entries{
      {QStringLiteral("logo"), [] { return MenuPictures::logo().toImage(); }},
      {QStringLiteral("date"), [] { return MenuPictures::dateGlyph().toImage(); }},
      {QStringLiteral("search"), [] { return MenuPictures::searchGlyph().toImage(); }},
      {QStringLiteral("exit"), [] { return MenuPictures::exitGlyph().toImage(); }},
      {QStringLiteral("backup"), [] { return MenuPictures::backupGlyph().toImage(); }},
  };
  for (const ModuleButton& b : ModuleButton::all()) {
    // The lambda captures its own copy of the word, so it does not depend on the loop's reference.
    const QString word = b.word;
    entries.push_back({MenuPictureCatalogue::moduleGlyph(word),
                       [word] { return MenuPictures::moduleGlyph(word).toImage(); }});
  }
  return entries;
}

}  // namespace

const QVector<MenuPictureCatalogue::Entry>& MenuPictureCatalogue::all() {
  // Built on the first call and kept, so the returned reference stays valid.
  static const QVector<Entry> entries = makeAll();
  return entries;
}

QString MenuPictureCatalogue::moduleGlyph(const QString& word) {
  return QStringLiteral("module-") + word;
}

}  // namespace qs
