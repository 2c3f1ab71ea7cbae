#include "widgets/PanelScrollArea.h"

#include <QDockWidget>
#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

PanelScrollArea::PanelScrollArea(QWidget *panel, QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(true);
    setWidget(panel);
    // The panel on the window's own background, as outside a scroll area; and so painted with the
    // window in one pass (filling its own background, it painted once more on every change).
    panel->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    // The panel's own needs change with its texts (a language switch, a row shown or hidden).
    panel->installEventFilter(this);
    // The scroll bar comes and goes with the height: the width beside it with it.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { followNeed(); });
}

void PanelScrollArea::followNeed()
{
    const int need = neededWidth();
    const bool bar = verticalScrollBar()->maximum() > 0;
    if (need == m_nLastNeed && bar == m_bLastBar)
        return;
    const bool barChanged = bar != m_bLastBar;
    m_nLastNeed = need;
    m_bLastBar = bar;
    updateGeometry();
    // A dock keeps the width it once had: the bar's width goes back to the window's centre when
    // the bar goes (asked once the layouts in progress are done). Other changes of the panel's
    // width reach the dock through the layouts.
    auto *dock = qobject_cast<QDockWidget *>(parentWidget());
    if (!barChanged || !dock || !qobject_cast<QMainWindow *>(dock->parentWidget()))
        return;
    const QPointer<QDockWidget> held(dock);
    QTimer::singleShot(0, dock, [held, this] {
        auto *window = held ? qobject_cast<QMainWindow *>(held->parentWidget()) : nullptr;
        if (!window || held->widget() != this)
            return;
        const int wanted = neededWidth() + held->width() - width();
        if (wanted != held->width())
            window->resizeDocks({held.data()}, {wanted}, Qt::Horizontal);
    });
}

int PanelScrollArea::neededWidth() const
{
    const QWidget *panel = widget();
    if (!panel)
        return 0;
    const int own = std::max(panel->minimumSizeHint().width(), panel->minimumWidth());
    const int bar = verticalScrollBar()->maximum() > 0 ? verticalScrollBar()->sizeHint().width() : 0;
    return own + bar + 2 * frameWidth();
}

QSize PanelScrollArea::minimumSizeHint() const
{
    return QSize(neededWidth(), QScrollArea::minimumSizeHint().height());
}

QSize PanelScrollArea::sizeHint() const
{
    const QWidget *panel = widget();
    const int height = panel ? panel->sizeHint().height() + 2 * frameWidth() : QScrollArea::sizeHint().height();
    return QSize(neededWidth(), height);
}

bool PanelScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        followNeed();
    return QScrollArea::eventFilter(watched, event);
}
