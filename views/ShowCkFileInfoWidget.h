#pragma once
// Holder of the result panel above the folder list of the hole page: every header the page is
// handed fills the panel, the focused section marks its direction on the sketch. GUI thread only.

#include "core/FykRecords.h"

#include <QWidget>

class CkResultInfoWidget;
class QVBoxLayout;

class ShowCkFileInfoWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ShowCkFileInfoWidget(QWidget *parent = nullptr);

    void setFileHeader(FileHeaderPtr header);
    void setFocusSectionIndex(int sectionIdx);
    void clearData();

    QVBoxLayout *holderLayout() const { return m_pLayout; }
    CkResultInfoWidget *resultInfo() const { return m_pResultInfo; }

private:
    QVBoxLayout *m_pLayout = nullptr;
    CkResultInfoWidget *m_pResultInfo = nullptr;
};
