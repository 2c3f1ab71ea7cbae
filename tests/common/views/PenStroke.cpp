/*
 * Plays a left-button stroke on a widget through synthetic mouse events.
 */
#include "PenStroke.h"

#include <QApplication>
#include <QMouseEvent>
#include <QtTest>

namespace pen {

void moveHeld(QWidget &w, const QPoint &pos)
{
    // No button causes a move, so the button is NoButton and the held left one appears only among
    // the pressed buttons.
    QMouseEvent e(QEvent::MouseMove, QPointF(pos), QPointF(w.mapToGlobal(pos)), Qt::NoButton, Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

void stroke(QWidget &w, const QPoint &from, const QPoint &to)
{
    QTest::mousePress(&w, Qt::LeftButton, Qt::NoModifier, from);
    moveHeld(w, from);
    moveHeld(w, to);
    QTest::mouseRelease(&w, Qt::LeftButton, Qt::NoModifier, to);
}

} // namespace pen
