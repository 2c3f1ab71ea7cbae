#pragma once
// Shows that the window is busy with work the user waits for on the GUI thread (a save of a
// long recording): the busy cursor over the program and a text in the status bar, from the
// moment the sign is made until it goes. Both reach the screen before the work starts: the
// work lets no event through, so nothing would paint them later.

#include <QPointer>
#include <QString>

class QStatusBar;

class BusySign
{
public:
    // bar may be null (the cursor alone).
    BusySign(QStatusBar *bar, const QString &text);
    // Restores the cursor and clears the text, unless the bar shows another text by then.
    ~BusySign();
    BusySign(const BusySign &) = delete;
    BusySign &operator=(const BusySign &) = delete;

private:
    QPointer<QStatusBar> m_pBar;
    QString m_strText;
};
