#pragma once
// A pen stroke on a view as the mouse sends it: the left button pressed, the mouse moved with it
// held, the button released.

#include <QPoint>

class QWidget;

namespace pen {

// A move of the mouse with the left button held.
void moveHeld(QWidget &w, const QPoint &pos);

// A stroke from `from` to `to`: pressed at from, moved held there and on to `to`, released at to.
void stroke(QWidget &w, const QPoint &from, const QPoint &to);

} // namespace pen
