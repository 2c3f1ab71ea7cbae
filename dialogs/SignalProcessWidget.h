#pragma once
// The signal-processing panel (a dock widget). This build carries its interface with the main
// window; the per-direction controls are built by the parameter-dialogs work.

#include <QDockWidget>

class SignalProcessWidget : public QDockWidget
{
    Q_OBJECT
public:
    explicit SignalProcessWidget(const QString &title, QWidget *parent = nullptr);

    int shiftValue(int channel) const;
    void updateChannelGroups() {}
    void setZeroingMode(bool zeroing);

signals:
    void startSignalProcessing(int sectionIdx);
    void offsetFirstWavePosLeft(int sectionIdx);
    void offsetFirstWavePosRight(int sectionIdx);
    void closeWidget();

private:
    int m_nShift[4] = {200, 200, 200, 200};
};
