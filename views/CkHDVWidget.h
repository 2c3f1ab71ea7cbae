#pragma once
// The diameter graph: for the whole open file the diameter against depth on the left (axis from
// right to left), the depth column in the middle and the verticality against depth on the right
// (0 to 10 %), with the design size and the verticality tolerance as dashed lines. A click on
// either plot marks a depth point and hands it to the page as the new focus of every view; the
// mark is the graph's own and changes only by clicks on the graph (and a new file clears it).
//
// All drawing goes through the static drawHdvCurves, which takes the widget only for the
// geometry of its child areas, its focus and its print mode, so that it can draw at any offset
// on any painter. Built for print the graph draws its titles itself, has no margins and no focus
// mark. It reads the model afresh on every paint and keeps no records. GUI thread only.

#include "core/CurrentFileInfo.h"
#include "core/FykRecords.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPainter;
class QVBoxLayout;

// The diameter axis for a distance span of span metres: the axis covers 0 .. maximum mm in
// steps ticks of step mm. maximum is 0 when the span is not positive.
struct HdvDiameterAxis {
    int span = 0;    // twice the distance span, mm
    int step = 0;
    int steps = 0;
    int maximum = 0;
    static HdvDiameterAxis forSpan(double metres);
};

class CkHDVWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CkHDVWidget(bool printMode = false, QWidget *parent = nullptr);

    // Draws the graph of the model's records for header with the child areas of widget (a
    // CkHDVWidget; nothing otherwise) shifted by (x, y).
    static void drawHdvCurves(QPainter *painter, int x, int y, QWidget *widget, QSharedPointer<_file_header_info> header);

    // Fits the depth column to the model's records and schedules a repaint; the graph reads the
    // model when it paints.
    void refresh(bool resetFocus);
    // Another file: the graph's own mark goes.
    void clearData();

    int focusIndex() const { return m_nFocusIndex; }
    bool isPrintMode() const { return m_bPrintMode; }

    // The children, built on first use with the graph as parent.
    QVBoxLayout *mainLayout();
    QHBoxLayout *headerLayout();
    QVBoxLayout *diameterHeaderLayout();
    QLabel *diameterTitle();
    QWidget *diameterRuler();
    QVBoxLayout *depthHeaderLayout();
    QLabel *depthTitle();
    QLabel *depthUnit();
    QVBoxLayout *verticalityHeaderLayout();
    QLabel *verticalityTitle();
    QWidget *verticalityRuler();
    QHBoxLayout *plotLayout();
    QWidget *diameterWidget();
    QWidget *depthWidget();
    QWidget *verticalityWidget();

    // Wide enough for both curve titles whole at their own size over their plots.
    QSize minimumSizeHint() const override;

signals:
    void focusWaveIndexChanged(qlonglong index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void retranslate();
    // A curve title wider than its plot takes a smaller font (never below a readable size), so it
    // is read whole on a narrow page instead of cut at both ends.
    void fitTitles();
    // The depth column (with its title and unit) as wide as the model's widest depth figure needs
    // to stand clear of the ticks on both sides; true when its width changed.
    bool fitDepthColumn();
    int px(int n) const;
    // The child's rectangle in the graph's coordinates.
    QRect areaOf(QWidget *child) const;

    QVBoxLayout *m_pMainLayout = nullptr;
    QHBoxLayout *m_pHeaderLayout = nullptr;
    QVBoxLayout *m_pDiameterHeaderLayout = nullptr;
    QLabel *m_pDiameterTitle = nullptr;
    QWidget *m_pDiameterRuler = nullptr;
    QVBoxLayout *m_pDepthHeaderLayout = nullptr;
    QLabel *m_pDepthTitle = nullptr;
    QLabel *m_pDepthUnit = nullptr;
    QVBoxLayout *m_pVerticalityHeaderLayout = nullptr;
    QLabel *m_pVerticalityTitle = nullptr;
    QWidget *m_pVerticalityRuler = nullptr;
    QHBoxLayout *m_pPlotLayout = nullptr;
    QWidget *m_pDiameterWidget = nullptr;
    QWidget *m_pDepthWidget = nullptr;
    QWidget *m_pVerticalityWidget = nullptr;
    int m_nFocusIndex = -1;
    bool m_bPrintMode = false;
    int m_nTitlePixels = 0; // the curve titles' own font size, before any fitting
    mutable int m_nTitleWidth = -1; // the wider curve title at that size, with its gap; -1: to measure
};
