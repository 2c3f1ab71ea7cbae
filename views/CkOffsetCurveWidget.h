#pragma once
// The offset curves of a hole, trench or square pile: the X-X' and Y-Y' wall positions against the
// design size with the centre line between each pair, and the diameter curve, in three columns
// of title, ruler and plot, depth downward. The report page builds one in print mode without a
// parent, resizes it to its area, grabs it once so that the layout places the columns, paints
// it with drawOffsetCurves at the area's corner and destroys it. On screen it paints itself and
// takes clicks, which no view of the program uses.
//
// Depth follows the report's one depth scale (ReportDepthScale), so the curves line up with the
// section images and the depth ruler beside them. GUI thread only.

#include "core/FykRecords.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPainter;
class QVBoxLayout;

class CkOffsetCurveWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CkOffsetCurveWidget(bool printMode, QWidget *parent = nullptr);

    // Draws the curves of the open file into the columns of widget (a laid-out
    // CkOffsetCurveWidget), shifted by (x, y) on painter. The painter's state is kept.
    static void drawOffsetCurves(QPainter *painter, int x, int y, QWidget *widget, FileHeaderPtr header);

    bool isPrintMode() const { return m_bPrintMode; }
    int focusIndex() const { return m_nFocusIndex; }
    // Schedules a repaint.
    void refresh(bool);

    // The children, built on first use with this panel as parent.
    QHBoxLayout *mainLayout();
    QVBoxLayout *xxLayout();
    QLabel *xxTitle();
    QWidget *xxRuler();
    QWidget *xxPlot();
    QVBoxLayout *yyLayout();
    QLabel *yyTitle();
    QWidget *yyRuler();
    QWidget *yyPlot();
    QVBoxLayout *diameterLayout();
    QLabel *diameterTitle();
    QWidget *diameterRuler();
    QWidget *diameterPlot();

signals:
    void focusWaveIndexChanged(qlonglong index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QLabel *makeTitle(const QString &text, const char *role);
    QWidget *makeStrip(const char *role);
    QWidget *makePlot(const char *role);
    QVBoxLayout *makeColumn(QLabel *title, QWidget *ruler, QWidget *plot);

    QHBoxLayout *m_pMainLayout = nullptr;
    QVBoxLayout *m_pXxLayout = nullptr;
    QLabel *m_pXxTitle = nullptr;
    QWidget *m_pXxRuler = nullptr;
    QWidget *m_pXxPlot = nullptr;
    QVBoxLayout *m_pYyLayout = nullptr;
    QLabel *m_pYyTitle = nullptr;
    QWidget *m_pYyRuler = nullptr;
    QWidget *m_pYyPlot = nullptr;
    QVBoxLayout *m_pDiameterLayout = nullptr;
    QLabel *m_pDiameterTitle = nullptr;
    QWidget *m_pDiameterRuler = nullptr;
    QWidget *m_pDiameterPlot = nullptr;
    int m_nFocusIndex = -1;
    bool m_bPrintMode = false;
};
