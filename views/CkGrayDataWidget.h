#pragma once
// The section view page of the hole/trench page: the X-X' and Y-Y' section widgets side by side
// in a vertical scroll area, a distance ruler above and below. The content is as tall as the
// recording (one row of nZoomScale pixels per wave group), so the scroll area scrolls the depth
// and each section widget paints only what is exposed. Hands every push to both section widgets
// and relays their signals upwards. GUI thread only.

#include "core/CurrentFileInfo.h"
#include "core/FykRecords.h"

#include <QWidget>

class CkGrayDataHelperWidget;
class CkWaveRulertWidget;
class QGridLayout;
class QScrollArea;
class QVBoxLayout;

class CkGrayDataWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CkGrayDataWidget(QWidget *parent = nullptr);

    // Both sections' records emptied; the selection, the current row, the marker and any stroke
    // of the previous file gone.
    void clearData();
    void setWaveList(const AnaDataConstList &list);
    void appendWave(AnaDataConstPtr record);
    void setFileHeader(FileHeaderPtr header);
    void setFocusWaveIndex(qint64 index);
    void setGrayImageMode(bool gray);
    bool grayImageMode() const;
    // Bit 0 shows X-X', bit 1 Y-Y'; the rulers follow.
    void setShowSection(int mask);
    // Content size, focus 0 where reset or where none was set, repaint, rulers.
    void refreshViews(bool resetFocus);
    // After an edit of records first..last, as many as before: their rows of both sections.
    void refreshRows(int first, int last);
    void resetState();

    bool isWaveListEmpty() const;
    int waveCount() const;
    FileHeaderPtr fileHeader() const;
    AnaDataConstPtr wave(int index) const;
    const AnaDataConstList &waveList() const;

    CkGrayDataHelperWidget *section(int index) const { return m_pSections[index == 1 ? 1 : 0]; }
    CkWaveRulertWidget *upperRuler() const { return m_pUpperRuler; }
    CkWaveRulertWidget *lowerRuler() const { return m_pLowerRuler; }
    QScrollArea *scrollArea() const { return m_pScrollArea; }
    QWidget *content() const { return m_pContent; }
    int sectionMask() const { return m_nSectionMask; }

    // As wide as the shown sections need for each image column to stay readable (both before a
    // file chose), beside the scroll bar.
    QSize minimumSizeHint() const override;

signals:
    void startWaveIdxChanged(int index);
    void focusWaveIndexChanged(qlonglong index);
    void sigWaveInfoTip(QString tip);
    void sigManualAdjustedWaveData();
    void focusSectionIndexChanged(int sectionIdx);

public slots:
    // Content size from the model's zoom, and both sections back to their first row.
    void onZoomScaleChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void initView();
    QWidget *addRulerHolder(CkWaveRulertWidget **ruler, bool bottomAxis);
    void updateContentSize();
    void updateRulers();

    QVBoxLayout *m_pMainLayout = nullptr;
    QWidget *m_pContent = nullptr;
    QGridLayout *m_pContentLayout = nullptr;
    QScrollArea *m_pScrollArea = nullptr;
    CkGrayDataHelperWidget *m_pSections[2] = {nullptr, nullptr};
    QWidget *m_pLowerHolder = nullptr;
    QGridLayout *m_pLowerLayout = nullptr;
    CkWaveRulertWidget *m_pUpperRuler = nullptr;
    CkWaveRulertWidget *m_pLowerRuler = nullptr;
    int m_nSectionMask = 0;
};
