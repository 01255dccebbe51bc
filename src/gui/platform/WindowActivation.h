#pragma once

class QDialog;
class QWidget;

namespace qs {

// Taking a window's activation back by hand. Under X without a window
// manager (Xvfb, a bare X session) a newly shown window is not activated by
// itself, and a window is not activated again when a box or dialog over it
// closes: the keys typed next would go nowhere. A window manager does both,
// and then these calls only ask for what it has already given.

// Asks for the activation of the window `widget` is in: from a window's
// first showEvent, or once a window over it has gone.
void askActivation(QWidget& widget);

// After a box or dialog over `window` has closed: takes the activation back
// while the window is shown, unless a modal window other than itself is
// still up (a box over the lookup leaves it to the lookup, whose own closing
// gives it back).
void takeActivationBack(QWidget& window);

// Runs `dialog` modally, then takes the activation back to `window`.
int execTakingActivationBack(QDialog& dialog, QWidget& window);

}  // namespace qs
