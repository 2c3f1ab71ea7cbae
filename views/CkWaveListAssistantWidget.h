#pragma once
// One drawing of the wave list: twenty depth points at a time, one row each, the two traces of one
// section mirrored about the centre line (X left and X' right, or Y and Y'), the depth beside the
// row, the focused row red. A click on a row asks for that depth point as the page's focus.
//
// Long traces are thinned to the points that decide their picture (TraceEnvelope), and on screen
// the drawn rows are kept as one image, so repaints that change nothing the rows show (mouse moves,
// exposes) only copy it. In that picture each pixel column of a trace is one vertical run from
// the smallest to the largest y the polyline reaches there, and a scroll moves the rows still
// shown and draws only the new ones. For that a record's row keeps its place to the fraction of a
// pixel whatever record is shown first: rows are laid out from the first record of the list and
// the page shows them moved up by a whole number of device pixels (the first shown row lies
// within half a pixel of the top), so any scroll moves the picture by whole pixels. The picture is keyed by everything it is drawn from;
// refresh() also drops it, since an edit may change the records of a list the view already
// shares. GUI thread only.

#include "views/CkWaveWidgetBase.h"

#include <QImage>

class QPainter;

class CkWaveListAssistantWidget : public CkWaveWidgetBase
{
    Q_OBJECT
public:
    explicit CkWaveListAssistantWidget(QWidget *parent = nullptr);

    // Stores the low 16 bits; the label column goes to the right for any section but 0.
    void setSection(int section);
    int section() const { return m_nSection; }
    // First shown record moved by delta, kept within 0 .. record count; repaints.
    void scrollBy(int delta);
    int startWaveIndex() const { return m_nStartWaveIdx; }
    // First shown record 0, then the header.
    void setFileHeader(FileHeaderPtr header);

    int showRows() const { return m_nShowRows; }
    int rowsPerPage() const { return m_nRowsPerPage; }
    double rowHeight() const { return m_dRowHeight; }

    // Repaint after a push or an edit: the kept picture is drawn anew.
    void refresh();
    // After an edit of records first..last: repainted only when one of them is shown.
    void refreshRows(int first, int last);

signals:
    void focusWaveIndexChanged(qlonglong index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

    void updateDrawArea(QPainter *painter) override;
    void drawBackground(QPainter *painter) override;
    void drawWaveData(QPainter *painter) override;

private:
    struct PictureKey {
        quint64 generation = 0;
        const void *listData = nullptr;
        int count = 0;
        int start = 0;
        int focusRow = 0;
        QSize size;
        qreal pixelRatio = 1.0;
        int section = 0;
        int decimals = 0;
        double screenScale = 1.0;
        double rangeStart = 0.0, rangeEnd = 0.0;
        std::pair<int, int> mud{-1, -1}, dry{-1, -1};
        const void *header = nullptr;
        int sampleLen = 0;
        float spacing = 0.0f;
        QString font;
        bool operator==(const PictureKey &o) const;
    };

    void paintRows(QPainter *painter);
    // The traces of the shown rows as polylines (thinned to the pixel columns of a plain scale
    // and offset), handed to draw(points, count, colour, row top, row bottom); rows for which
    // skip(row top, row bottom) holds are left out before their samples are read.
    template <class Skip, class Draw>
    void forEachTrace(double scale, double offset, bool thin, Skip skip, Draw draw) const;
    void paintTraces(QPainter *painter);
    // The traces straight into the kept picture, device rows [top, bottom) only.
    void paintTracePixels(int top, int bottom);
    // A picture of the rows as drawn for its key, with the rows it showed.
    struct KeptPicture {
        QImage image;
        PictureKey key;
        int showRows = 0;
        qint64 offset = 0; // device pixels the rows were moved up by
    };
    // The device pixels a kept picture moves by to become the picture of `key`: only the first
    // shown record moved and the move is whole device pixels; false otherwise.
    bool scrollShift(const KeptPicture &kept, const PictureKey &key, int *dy) const;
    // Moves the current picture by dy device pixels; [top, bottom) is then the band to draw anew.
    void scrollPicture(int dy, int *top, int *bottom);
    bool isFocusedRow(int row) const;
    // The top of record's row as laid out from the first record (before the page's move up).
    double absoluteTop(int record) const;
    // Device pixels the rows of the paint under way are moved up by with ratio device pixels to
    // a pixel.
    qint64 rowOffsetPixels(double ratio) const;
    PictureKey pictureKey(QPainter *painter) const;

    int m_nStartWaveIdx = 0;
    int m_nShowRows = 0;
    int m_nRowsPerPage = 20;
    double m_dRowHeight = 30.0;
    // For the paint under way: the top of the first shown row as laid out from the first record,
    // and what the rows are moved up by (absoluteTop minus this is where a row is drawn).
    double m_dStartTop = 0.0;
    double m_dRowOffset = 0.0;
    qint16 m_nSection = -100;

    // The kept picture of the rows (screen only), and the one shown before it: where rows are a
    // fraction of a pixel high a notch of an odd number of rows is no whole-pixel move of the
    // current picture, but the next notch (two of them apart) is one of the previous picture's.
    KeptPicture m_picture;
    KeptPicture m_previous;
    quint64 m_nGeneration = 1;
    bool m_bFromPicture = false;
};
