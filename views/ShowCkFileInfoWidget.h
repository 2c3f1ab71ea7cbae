#pragma once
// Holder of the result panel above the folder list of the hole page.
//
// Adding the result panel: it joins by being built into the holder's layout in the constructor
// and taking the calls marked "joins here". Until then the holder is empty. GUI thread only.

#include "core/FykRecords.h"

#include <QWidget>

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

private:
    QVBoxLayout *m_pLayout = nullptr;
};
