#pragma once
// The focused waves: the X-X' and the Y-Y' panel side by side above the view stack of the hole
// page, either hidden by the section mask. The mask comes from the file's trench axis when a header
// arrives, or from a section command; the later of the two decides. GUI thread only.

#include "core/CurrentFileInfo.h"
#include "core/FykRecords.h"

#include <QWidget>

class CkSingleWaveAssistantWidget;
class QGridLayout;

class CkFocusedWaveWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CkFocusedWaveWidget(QWidget *parent = nullptr);

    // Both panels take the header; the mask follows the trench axis (1 -> X-X', 2 -> Y-Y',
    // 0 -> both, other -> none) and a changed mask refreshes without a focus reset.
    void setFileHeader(FileHeaderPtr header);
    // A changed mask is stored and refreshes without a focus reset.
    void setShowSection(int mask);
    int showSection() const { return m_nShowSection; }
    // Focus 0 where asked (or where panel 0 has none), repaint, show the panels the mask names.
    void refreshViews(bool resetFocus);
    void setFocusWaveIndex(qint64 index);
    qint64 focusWaveIndex() const;
    void setWaveList(const AnaDataConstList &list);
    void appendWave(AnaDataConstPtr record);
    // Both lists emptied, both panels hidden, mask 0 (until the next header or section command).
    void clearData();

    CkSingleWaveAssistantWidget *panel(int index) const { return m_pPanels[index & 1]; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QGridLayout *m_pGridLayout = nullptr;
    CkSingleWaveAssistantWidget *m_pPanels[2] = {nullptr, nullptr};
    int m_nShowSection = 0;
};
