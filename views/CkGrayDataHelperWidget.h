#pragma once
// One section of the section view: the X-X' pair of images (section 0) or the Y-Y' pair
// (section 1) with depth ruler, grids and first-wave lines, the marked rows (focus, current row,
// boundary, selection) and a measuring crosshair. Mouse input focuses depth points and sections,
// shows a status text of the point under the cursor and, in manual-adjust mode, draws first-wave
// positions by hand (the draw pen).
//
// Drawing, overlay lines, hit test and pen share one SectionLayout, so a click or a stroke
// changes the row and the sample drawn under the cursor. The records are read from the model at
// paint time; its images are kept scaled to the columns (SectionImageCache). A focus, a click or
// a stroke repaints the strips it changes, each exposed part is painted on its own. GUI thread
// only.

#include "views/CkWaveWidgetBase.h"
#include "views/SectionImageCache.h"
#include "views/SectionLayout.h"

#include <QCursor>
#include <QLine>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QTimer>
#include <QVector>

class QPainter;

// The selected depth range and the last clicked row, shared by both section widgets (group
// indices; -1 = not set).
extern int g_nCurrentHeightIdx;
extern int g_nSelectionHeightIdxStart;
extern int g_nSelectionHeightIdxEnd;
// Back to "not set", as for a newly opened file.
void resetSectionSelection();

class CkGrayDataHelperWidget : public CkWaveWidgetBase
{
    Q_OBJECT
public:
    explicit CkGrayDataHelperWidget(QWidget *parent = nullptr);
    ~CkGrayDataHelperWidget() override;

    // Draws one section into rect: the images stretched over it, the depth ruler strip, the
    // grids and the first-wave lines. Section other than 0 and 1 draws nothing; a null header
    // leaves the painter untouched. The painter's state is the same afterwards. Only the rows the
    // painter's clip shows are walked. With print the report page's layout (SectionPrintPainter).
    static void drawAllItems(QPainter &painter, const QRect &rect, int section, bool gray,
                             FileHeaderPtr header, bool print);
    // The parts of a first-wave line that are drawn: neighbouring points joined where x moves by at
    // most 3 pixels, each pair on its own; points at kNoPoint (no first wave) join nothing.
    static QVector<QLine> segments(const QVector<QPoint> &points);
    static constexpr int kNoPoint = -1000000;

    void setSectionIndex(int index);
    int sectionIndex() const { return m_nSectionIndex; }
    void setGrayImageMode(bool gray);
    bool grayImageMode() const { return m_bGray; }
    // The widget always shows every group (its container scrolls it); the start stays 0.
    void resetStartWaveIdx();
    // Repaints the rows of records first..last and what is drawn from them beyond: the first-wave
    // lines join a row to its neighbours (the shifted ones six groups away), labels reach below.
    void updateRows(int first, int last);
    int startWaveIdx() const { return m_nStartWaveIdx; }
    int visibleRows() const { return m_nVisibleRows; }

    // The mapping of this widget as it paints now.
    SectionLayout layout() const;
    // What lies under pos: direction, group (set even when the rest fails), sample, distance from
    // the probe centre (m), the section's two diameters (m) and the depth below the first record
    // (m). False outside the images, beyond the samples or without header or record.
    bool hitTest(const QPoint &pos, int *direction, int *group, int *sample, double *distance,
                 double *diameter1, double *diameter2, double *depth) const;

    // The measuring marker ((-1, -1) = none) and its timer (it removes the marker on timeout).
    QPoint markerPoint() const { return m_markerPoint; }
    QTimer *markerTimer() { return &m_markerTimer; }
    // Marker and pen strokes of the previous file gone.
    void clearInteraction();
    // The marker gone at once unless it lies on group's row: it marks a depth no longer focused.
    void removeMarkerOffRow(int group);
    // Makes group the current row (g_nCurrentHeightIdx): the lines of the old and the new one
    // repaint in this section and the one beside it.
    void setCurrentRow(int group);
    // The images as the widget keeps them scaled to its columns.
    const SectionImageCache &imageCache() const { return m_images; }
    // The draw pen in manual-adjust mode, the arrow otherwise.
    void applyModeCursor();

signals:
    void focusWaveIndexChanged(qlonglong index);
    void sigWaveInfoTip(QString tip);
    void sigManualAdjustedWaveData();
    void focusSectionIndexChanged(int direction);

public slots:
    // The context menu's commands. Start and end take the current row (the last clicked one) and
    // keep start <= end; cancel clears them and the current row.
    void onSetSelectionHeightIdxStart();
    void onSetSelectionHeightIdxEnd();
    void onCancelSelectionHeightIdx();
    // Delete and the pastes change the record list: the selection is cleared and the page told
    // (sigManualAdjustedWaveData). A refused delete or a paste of nothing changes nothing.
    void onDeleteSelectionHeightData();
    void onCopySelectionHeightData();
    void onPasteSelectionHeightDataAtTop();
    // Before the record this widget focuses.
    void onPasteSelectionHeightDataAtCurrent();
    void onPasteSelectionHeightDataAtBottom();
    // Zeroing in the direction last clicked in either section, over all records.
    void onZeroFront();
    void onZeroEnd();
    // The boundary row of the automatic search and the signal amplification.
    void onSetAutoAdjustHeightIdx();
    void onClearAutoAdjustHeightIdx();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void updateDrawArea(QPainter *painter) override;
    void repaintFocus(qint64 before) override;

private:
    static void drawItems(QPainter &painter, const QRect &rect, int section, bool gray, const FileHeaderPtr &header,
                          bool print, SectionImageCache *cache);
    // Repaints the strip of group's marked-row line (focus, current row); nothing for a group
    // that has no row.
    void updateRowLine(int group);
    // What the marker at p covers on screen: its crosshair across the drawing area and its labels.
    QRegion markerRegion(const QPoint &p) const;
    // Focus, current row and section from a press or a release; true when it hit an image.
    bool handleClick(QMouseEvent *event, bool press);
    // The context menu at pos, built for this opening and gone with it.
    void execContextMenu(const QPoint &pos);
    void afterRecordsChanged();
    void updateBothSections();
    void drawOverlayLines(QPainter &painter);
    void drawMeasureMarker(QPainter &painter);
    void clearMarker();
    void penTo(const QPoint &q);
    QString statusText(const QPoint &p) const;

    qint16 m_nSectionIndex = -100;
    int m_nStartWaveIdx = 0;
    int m_nVisibleRows = 0;
    bool m_bGray = false;
    QCursor m_penCursor;
    bool m_bPenCursorShown = false;
    QPoint m_markerPoint{-1, -1};
    QPoint m_lastMarkerPoint{-1, -1};
    double m_dMarkerDistance = 0.0;
    double m_dMarkerDepth = 0.0;
    int m_nMarkerSample = -1;
    QTimer m_markerTimer;
    QPoint m_penLast[2] = {{-1, -1}, {-1, -1}};
    bool m_bStrokeChanged = false;
    SectionImageCache m_images;
};
