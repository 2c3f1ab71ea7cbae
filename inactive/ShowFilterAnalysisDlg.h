/*
 * Declares a modal-style front end whose creator does the work: widgets feed slots, slots can
 * report through one signal, and the creator answers by calling the setters. The class has no int
 * or bool member for the settings, so the input widgets are the state that getters and setters
 * share. Control has codes for updating the parameters, stepping through waves and saving, but
 * none for the Sub and Add buttons or the spectrum check box. The slot names follow Qt's
 * on_<objectName>_<signal> pattern, which ties them to the object names of the widgets.
 */
#pragma once
// A form for examining wave data through a filter. Left: the filter settings and the wave
// navigation; right: a wave comparison widget and a spectrum widget that the creator supplies.
// The form computes nothing: each action that needs work is announced by controlChanged(code)
// and the creator reads the settings back through the accessors. The numeric settings live
// only as the texts of their fields.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

class ShowFilterAnalysisDlg : public QDialog
{
    Q_OBJECT
public:
    // Codes of controlChanged.
    enum Control {
        // The values are written out and have a gap at 6, so a new code needs a number not used
        // here; receivers see only the number.
        FilterSwitched = 4,
        WaveStyleFillSwitched = 5,
        UpdateFilterParams = 7,
        PreviousWaveData = 8,
        NextWaveData = 9,
        SaveFilterWaveData = 10,
        SaveFilterWaveDataAll = 11,
    };

    // Takes both widgets as children (they are destroyed with the dialog).
    ShowFilterAnalysisDlg(QWidget *parent, QWidget *waveDataContrastWidget, QWidget *fftResultWidget);
    ~ShowFilterAnalysisDlg() override;

    int filterType() const;
    void setFilterType(int type);
    int highPassFreq() const;
    void setHighPassFreq(int value);
    int lowPassFreq() const;
    void setLowPassFreq(int value);
    int filterOrder() const;
    void setFilterOrder(int value);
    int waveDataSum() const;
    void setWaveDataSum(int value);
    int curWaveDataIndex() const;
    void setCurWaveDataIndex(int value);
    bool isWaveStyleFill() const;
    void setWaveStyleFill(bool on);
    bool isFilter() const;
    void setFilter(bool on);
    bool isDispFFTResult() const;
    void setDispFFTResult(bool on);

signals:
    // A plain int travels through queued connections without registering a metatype, and Control
    // values convert to it implicitly.
    void controlChanged(int control);

private slots:
    // The state is a Qt::CheckState: 0 is unchecked and 2 is checked, so a test against 1 would
    // miss a ticked box. Qt emits stateChanged for changes made by code too, not just for clicks.
    void on_checkBoxIsWaveStyleFill_stateChanged(int state);
    void on_checkBoxIsFilter_stateChanged(int state);
    void on_checkBoxIsDispFFTResult_stateChanged(int state);
    void on_btnPreviousWaveData_clicked();
    void on_btnNextWaveData_clicked();
    void on_btnUpdateFilterParams_clicked();
    void on_btnHighPassFreqSub_clicked();
    void on_btnHighPassFreqAdd_clicked();
    void on_btnLowPassFreqSub_clicked();
    void on_btnLowPassFreqAdd_clicked();
    void on_btnFilterOrderSub_clicked();
    void on_btnFilterOrderAdd_clicked();
    void on_btnSaveFilterWaveData_clicked();
    void on_btnSaveFilterWaveDataAll_clicked();

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Qt delivers this each time a hidden dialog is shown again, so its work must bear repetition.
    void showEvent(QShowEvent *event) override;

private:
    void buildForm();
    QPushButton *stepButton(const char *name, bool add);
    QLineEdit *valueField(const char *name, const QString &text);
    QLabel *counterLabel(const char *name);

    // The widget pointers start as null, so nothing may use them before the form is built.
    QHBoxLayout *m_pHorizontalLayout = nullptr;
    QVBoxLayout *m_pVerticalLayout = nullptr;
    QVBoxLayout *m_pVerticalLayout2 = nullptr;
    QGroupBox *m_pGroupBoxFilterSetup = nullptr;
    QGridLayout *m_pGridLayout = nullptr;
    QLabel *m_pLabelFilterType = nullptr;
    QComboBox *m_pCBoxFilterType = nullptr;
    QLabel *m_pLabelHighPassFreq = nullptr;
    QPushButton *m_pBtnHighPassFreqSub = nullptr;
    QLineEdit *m_pLEditHighPassFreq = nullptr;
    QPushButton *m_pBtnHighPassFreqAdd = nullptr;
    QLabel *m_pLabelLowPassFreq = nullptr;
    QPushButton *m_pBtnLowPassFreqSub = nullptr;
    QLineEdit *m_pLEditLowPassFreq = nullptr;
    QPushButton *m_pBtnLowPassFreqAdd = nullptr;
    QLabel *m_pLabelFilterOrder = nullptr;
    QPushButton *m_pBtnFilterOrderSub = nullptr;
    QLineEdit *m_pLEditFilterOrder = nullptr;
    QPushButton *m_pBtnFilterOrderAdd = nullptr;
    QCheckBox *m_pCheckBoxIsWaveStyleFill = nullptr;
    QCheckBox *m_pCheckBoxIsFilter = nullptr;
    QCheckBox *m_pCheckBoxIsDispFFTResult = nullptr;
    QPushButton *m_pBtnUpdateFilterParams = nullptr;
    QGroupBox *m_pGroupBoxWaveData = nullptr;
    QGridLayout *m_pGridLayout2 = nullptr;
    QLabel *m_pLabelWaveDataSumName = nullptr;
    QLabel *m_pLabelWaveDataSum = nullptr;
    QLabel *m_pLabelCurWaveDataIndexName = nullptr;
    QLabel *m_pLabelCurWaveDataIndex = nullptr;
    QPushButton *m_pBtnPreviousWaveData = nullptr;
    QPushButton *m_pBtnNextWaveData = nullptr;
    QPushButton *m_pBtnSaveFilterWaveData = nullptr;
    QPushButton *m_pBtnSaveFilterWaveDataAll = nullptr;
    // Plain pointers that are not cleared when a widget dies: both widgets must live as long as
    // the dialog uses them.
    QWidget *m_pWaveDataContrastWidget = nullptr;
    QWidget *m_pFftResultWidget = nullptr;
    QScrollArea *m_pScrollAreaFft = nullptr;
};
