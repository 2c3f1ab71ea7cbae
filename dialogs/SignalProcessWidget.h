#pragma once
// The floating signal-processing panel: per channel a shift-left button, the shift step, a
// shift-right button and the action button. It only turns clicks into signals that carry the
// channel number (0 Y', 1 X, 2 Y, 3 X') and reports the typed steps; the main window does the work.

#include <QDockWidget>

class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;

class SignalProcessWidget : public QDockWidget
{
    Q_OBJECT
public:
    explicit SignalProcessWidget(const QString &title, QWidget *parent = nullptr);
    ~SignalProcessWidget() override = default;

    // The step typed for a channel (0..3); 0 when the text is no number or the channel is unknown.
    int shiftValue(int channel) const;
    // Shows the channel groups of the current section display mode.
    void updateChannelGroups();
    // The face of "平移后端清零" (true) or of "剖面信号平移" (false).
    void setZeroingMode(bool zeroing);
    // Fixes the panel's size and position (global): wanted as the window asks, as wide and high as
    // the shown groups and texts need, inside room where it fits, its groups in two rows where one
    // row is wider than room, one group a row where two are. Call after the texts and groups are
    // set.
    void placeWithin(const QRect &wanted, const QRect &room);
    // The rows the groups are laid out in: 1, 2 or 4.
    int rowCount() const { return m_nRows; }

signals:
    void offsetFirstWavePosLeft(int sectionIdx);
    void offsetFirstWavePosRight(int sectionIdx);
    void startSignalProcessing(int sectionIdx);
    void closeWidget();
    // The texts followed a language switch; their widths changed.
    void retranslated();

public slots:
    void onOffsetFirstWavePosLeft(int sectionIdx);
    void onOffsetFirstWavePosRight(int sectionIdx);
    void onConfirm(int sectionIdx);
    void onClose(bool visible);

protected:
    void changeEvent(QEvent *event) override;

private:
    static void fitActionButton(QPushButton *button);
    // Lays the groups out in rows (1, 2 or 4), in the column order X, X', Y, Y'.
    void arrangeGroups(int rows);

    QGroupBox *m_pGroup[4] = {};
    QLineEdit *m_pShiftEdit[4] = {};
    QPushButton *m_pActionButton[4] = {};
    QGridLayout *m_pGrid = nullptr;
    int m_nRows = 1;
    // The face last set: the title the panel is built with is the zeroing one.
    bool m_bZeroing = true;
};
