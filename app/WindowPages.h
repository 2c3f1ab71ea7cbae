#pragma once
// The pages and panels of the main window that its controllers work on. The window owns them and
// hands them to each controller when it makes it.

class GainSettingWidget;
class QStatusBar;
class ShowCkWaveDataWidget;
class ShowCzWaveDataWidget;
class SignalProcessWidget;

struct WindowPages {
    ShowCkWaveDataWidget *ckPage = nullptr;
    ShowCzWaveDataWidget *czPage = nullptr;
    GainSettingWidget *gain = nullptr;
    SignalProcessWidget *signalPanel = nullptr;
    QStatusBar *statusBar = nullptr;
};
