/*
 * Pairs each stored picture's name with the function that draws it: first the fixed pictures, then
 * one for each module in layout order. Building the list draws nothing; a picture is painted when
 * its entry's draw is called, which needs a running QGuiApplication because it goes through
 * QPixmap.
 */
#include "pictures/MenuPictureCatalogue.h"

#include <QPixmap>

#include "modules/ModuleCatalogue.h"
#include "pictures/BackupPictures.h"
#include "pictures/MenuPictures.h"

namespace qs {

namespace {

QVector<MenuPictureCatalogue::Entry> makeAll() {
  QVector<MenuPictureCatalogue::Entry> entries{
      {QStringLiteral("logo"), [] { return MenuPictures::logo().toImage(); }},
      {QStringLiteral("date"), [] { return MenuPictures::dateGlyph().toImage(); }},
      {QStringLiteral("search"), [] { return MenuPictures::searchGlyph().toImage(); }},
      {QStringLiteral("exit"), [] { return MenuPictures::exitGlyph().toImage(); }},
      {QStringLiteral("backup"), [] { return MenuPictures::backupGlyph().toImage(); }},
      {QStringLiteral("backup-copy"), [] { return BackupPictures::copyGlyph().toImage(); }},
      {QStringLiteral("backup-return"), [] { return BackupPictures::returnGlyph().toImage(); }},
  };
  for (const Module* m : ModuleCatalogue::inLayoutOrder()) {
    // The lambda keeps the pointer, not a copy, so the catalogue's Module must live as long as the
    // entry.
    entries.push_back({m->glyphName(), [m] { return MenuPictures::moduleGlyph(*m).toImage(); }});
  }
  return entries;
}

}  // namespace

const QVector<MenuPictureCatalogue::Entry>& MenuPictureCatalogue::all() {
  // Built at the first call and kept, so the returned reference stays valid between calls.
  static const QVector<Entry> entries = makeAll();
  return entries;
}

}  // namespace qs
