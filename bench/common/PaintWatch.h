#pragma once
// Counts the paints of the widgets it watches, so that a benchmark of the window's roads stops
// its clock when the views that show the outcome have painted it.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHash>
#include <QList>
#include <QWidget>

class PaintWatch : public QObject
{
public:
    PaintWatch() = default;
    explicit PaintWatch(const QList<QWidget *> &widgets) { watch(widgets); }

    // Watches these widgets, none of them painted yet (what was watched before is forgotten).
    void watch(const QList<QWidget *> &widgets)
    {
        m_painted.clear();
        m_paints.clear();
        for (QWidget *w : widgets) {
            w->installEventFilter(this);
            m_painted.insert(w, false);
            m_paints.insert(w, 0);
        }
    }
    // How often a watched widget has painted since it was watched.
    int paints(QWidget *w) const { return m_paints.value(w); }
    bool allPainted() const
    {
        for (bool p : m_painted)
            if (!p)
                return false;
        return true;
    }
    // Runs the events until every watched widget has painted; false after timeoutMs without.
    bool wait(int timeoutMs)
    {
        QElapsedTimer guard;
        guard.start();
        while (!allPainted()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (guard.elapsed() > timeoutMs)
                return false;
        }
        return true;
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && m_painted.contains(o)) {
            m_painted[o] = true;
            ++m_paints[o];
        }
        return false;
    }

private:
    QHash<QObject *, bool> m_painted;
    QHash<QObject *, int> m_paints;
};
