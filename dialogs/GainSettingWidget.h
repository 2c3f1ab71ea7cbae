#pragma once
// The gain and probe panel of the right dock. This build carries the panel's interface with
// the main window; its controls are built by the parameter-dialogs work.

#include <QWidget>

class GainSettingWidget : public QWidget
{
    Q_OBJECT
public:
    explicit GainSettingWidget(QWidget *parent = nullptr);

    void setPoleSpeedVisible(bool visible) { m_bPoleSpeedVisible = visible; }
    bool isPoleSpeedVisible() const { return m_bPoleSpeedVisible; }
    void setPoleSpeed(float speed) { m_fPoleSpeed = speed; }
    void setTestStandard(int index);
    int testStandard() const { return m_nTestStandard; }
    void refreshFromHeader() {}
    void clickCalculate() {}

signals:
    void sigHeaderInfoChanged();
    void sigSectionDistanceChanged(int sectionIdx);
    void sigTestStandardChanged(int index);
    void sigPoleSpeedChanged(float poleSpeed);

private:
    bool m_bPoleSpeedVisible = false;
    float m_fPoleSpeed = 0.0f;
    int m_nTestStandard = 0;
};
