#pragma once
// The floating signal-processing panel: per channel a shift-left button, the shift step, a
// shift-right button and the action button. It only turns clicks into signals that carry the
// channel number (0 Y', 1 X, 2 Y, 3 X') and reports the typed steps; the main window does the work.

#include <QDockWidget>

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

signals:
    void offsetFirstWavePosLeft(int sectionIdx);
    void offsetFirstWavePosRight(int sectionIdx);
    void startSignalProcessing(int sectionIdx);
    void closeWidget();

public slots:
    void onOffsetFirstWavePosLeft(int sectionIdx);
    void onOffsetFirstWavePosRight(int sectionIdx);
    void onConfirm(int sectionIdx);
    void onClose(bool visible);

private:
    static void fitActionButton(QPushButton *button);

    QGroupBox *m_pGroup[4] = {};
    QLineEdit *m_pShiftEdit[4] = {};
    QPushButton *m_pActionButton[4] = {};
};
