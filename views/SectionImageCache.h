#pragma once
// The section images of one section widget scaled to the width of its two columns, one row per
// image row, kept until the model's image (its cache key) or the column width changes. The
// widget paints from them: a row is scaled from the model's image the first time it is painted
// and only copied afterwards (stretched by the zoom in 32-bit pixels, which the raster engine
// blits row by row), so a pen stroke or a scroll step pays for the rows it shows, not for
// stretching the whole recording's image over its column. GUI thread.

#include <QBitArray>
#include <QImage>
#include <QVector>

class SectionImageCache
{
public:
    // Column 0 (left) or 1 (right): source scaled to width, with the image rows first..last
    // (clamped to the image) scaled in; a null image for a null or empty source or width.
    const QImage &rows(int column, const QImage &source, int width, int first, int last);
    // Every kept image dropped (another file, or to give the memory back).
    void clear();
    // Bytes the kept images hold.
    qint64 bytes() const;

private:
    struct Column {
        qint64 key = 0;
        QSize sourceSize;
        QImage scaled;
        QVector<int> fromX;
        QBitArray filled;
    };
    static void scaleRow(const QImage &source, const QVector<int> &fromX, int row, QRgb *out);

    Column m_columns[2];
    QImage m_null;
};
