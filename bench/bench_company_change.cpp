// One company change with all 22 module buttons shown, through the real main
// window offscreen: the list's cursor moves, the buttons are laid out again
// and the window is painted. Median over 1,000 changes between two companies,
// against one frame at 60 Hz (16.7 ms); also against, measured in the same
// run, the same 22 buttons hidden and shown again from values already in
// memory (no row read), with the same repaint.
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include <QToolButton>
#include "LoginRows.h"
#include "MenuStation.h"
#include "db/Query.h"
#include "login/LoginSequence.h"
#include "modules/ModuleCatalogue.h"

using namespace qs;

namespace {

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  MenuStation s;
  QVariantMap first = LoginRows::allModules("Primeira");
  QVariantMap second = LoginRows::allModules("Segunda");
  for (auto it = second.begin(); it != second.end(); ++it)
    if (it.key().startsWith("LEFT")) it.value() = it.value().toInt() + 2;
  LoginRows::addCompany(s.db.connection(), LoginRows::company("BENCH", 1, "Alfa", first));
  LoginRows::addCompany(s.db.connection(), LoginRows::company("BENCH", 2, "Beta", second));
  LoginRows::addCredentials(s.db.connection(), "BENCH", 1, "bench");
  MenuGeralForm& form = s.start();
  if (!form.loginReady()) {
    std::fprintf(stderr, "start-up failed: %s\n", qPrintable(s.prompter.messages.join("; ")));
    return 1;
  }
  form.login()->openCompanyListFor("BENCH");
  form.Edit_EmpNroChange();
  Query& list = form.login()->companyList();
  if (s.visibleButtons().size() != 22) {
    std::fprintf(stderr, "expected 22 buttons, got %d\n", int(s.visibleButtons().size()));
    return 1;
  }

  constexpr int kChanges = 1000;
  std::vector<double> change, repaint;
  change.reserve(kChanges);
  repaint.reserve(kChanges);
  QElapsedTimer timer;
  for (int i = 0; i < kChanges; ++i) {
    timer.start();
    list.setCurrentRow((i + 1) % 2);
    form.repaint();
    change.push_back(timer.nsecsElapsed() / 1e6);

    timer.start();
    const QVector<QToolButton*>& buttons = form.controls().moduleButtons;
    for (QToolButton* b : buttons) b->hide();
    for (int k = 0; k < buttons.size(); ++k) {
      buttons[k]->move(ModuleCatalogue::inLayoutOrder()[k]->designPos + QPoint(i % 2 * 2, 0));
      buttons[k]->show();
      buttons[k]->setToolTip(i % 2 ? QStringLiteral("Primeira") : QStringLiteral("Segunda"));
    }
    form.repaint();
    repaint.push_back(timer.nsecsElapsed() / 1e6);
  }
  if (s.visibleButtons().size() != 22) return 1;

  const double frame = 1000.0 / 60.0;
  const double m = median(change);
  std::printf("company change (22 buttons, with repaint): median %.3f ms over %d\n", m, kChanges);
  std::printf("same buttons from memory (baseline):       median %.3f ms\n", median(repaint));
  std::printf("ratio to a 16.7 ms frame: %.4f (target <= 0.0625)\n", m / frame);
  std::printf("ratio to the in-memory layout: %.2f\n", m / median(repaint));
  return 0;
}
