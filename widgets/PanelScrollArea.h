#pragma once
// A side panel that scrolls up and down where the screen is too short for it (a panel's fields
// stacked higher than a small screen leaves the window room for): never sideways, as wide as the
// panel needs and the scroll bar beside it while that shows, so no field is cut at its right edge.
// In a main window's dock it sets the dock to that width when the bar comes or goes, so that the
// room the bar took goes back to the window's centre when the bar goes.

#include <QScrollArea>

class PanelScrollArea : public QScrollArea
{
public:
    explicit PanelScrollArea(QWidget *panel, QWidget *parent = nullptr);
    ~PanelScrollArea() override = default;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int neededWidth() const;
    // The width need was looked at again: the layouts and a holding dock follow a change.
    void followNeed();

    int m_nLastNeed = -1;
    bool m_bLastBar = false;
};
