/*
 * Resamples an image to a column width row by row, when a row is first asked for. A changed key,
 * size or width renews the column map and forgets the filled rows; otherwise only missing rows are
 * computed. The returned image is the cache's own, and rows not yet asked for hold no meaningful
 * pixels.
 */
#include "views/SectionImageCache.h"

#include <algorithm>

const QImage &SectionImageCache::rows(int column, const QImage &source, int width, int first, int last)
{
    if (column < 0 || column > 1 || source.isNull() || width <= 0)
        return m_null;
    Column &c = m_columns[column];
    if (c.key != source.cacheKey() || c.sourceSize != source.size() || c.scaled.width() != width) {
        // The same pixel centres a stretch of the whole image samples: column x shows the source
        // column under x + 0.5.
        c.fromX.resize(width);
        // With 100 source columns and width 40, x = 0 reads column 1 (1.25) and x = 39 reads
        // column 98 (98.75).
        for (int x = 0; x < width; ++x)
            c.fromX[x] = std::min(source.width() - 1, int((x + 0.5) * source.width() / width));
        if (c.scaled.width() != width || c.scaled.height() != source.height())
            c.scaled = QImage(width, source.height(), QImage::Format_RGB32);
        // A reused buffer still holds the previous image's rows, so they must all count as
        // missing.
        c.filled = QBitArray(source.height());
        c.key = source.cacheKey();
        c.sourceSize = source.size();
        // A failed allocation leaves width 0, so the next call tries again.
        if (c.scaled.isNull())
            return m_null;
    }
    first = std::max(0, first);
    last = std::min(source.height() - 1, last);
    for (int r = first; r <= last; ++r)
        if (!c.filled.testBit(r)) {
            scaleRow(source, c.fromX, r, reinterpret_cast<QRgb *>(c.scaled.scanLine(r)));
            c.filled.setBit(r);
        }
    return c.scaled;
}

void SectionImageCache::scaleRow(const QImage &source, const QVector<int> &fromX, int row, QRgb *out)
{
    const int w = fromX.size();
    if (source.format() == QImage::Format_RGB888) {
        const uchar *in = source.constScanLine(row);
        for (int x = 0; x < w; ++x) {
            const uchar *p = in + 3 * fromX[x];
            out[x] = qRgb(p[0], p[1], p[2]);
        }
        return;
    }
    // Format_RGB32 expects the alpha byte to be 0xff.
    for (int x = 0; x < w; ++x)
        out[x] = source.pixel(fromX[x], row) | 0xff000000u;
}

void SectionImageCache::clear()
{
    for (Column &c : m_columns)
        c = Column();
}

qint64 SectionImageCache::bytes() const
{
    qint64 n = 0;
    for (const Column &c : m_columns)
        n += c.scaled.sizeInBytes();
    return n;
}
