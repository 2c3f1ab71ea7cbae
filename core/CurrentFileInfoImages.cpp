// Section images: one pixel row per record, one pixel per sample after a white margin that
// stands for the distance from the probe centre to the first recorded sample.

#include "CurrentFileInfo.h"

#include "FykCompute.h"
#include "FykGlobals.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

namespace {

const QColor kColorFill(0, 128, 255);
const QColor kGrayFill(255, 255, 255);

// Gray level of every possible stored sample for one gain and threshold, and the colour and
// gray pixel of every level packed in four bytes (the fourth is overwritten by the next pixel),
// so that a sample costs two lookups and two stores.
struct GrayTable {
    uint8_t level[65536];
    uint32_t colorPx[256];
    uint32_t grayPx[256];
    void fill(int gain, int threshold)
    {
        for (int s = -32768; s <= 32767; ++s)
            level[s + 32768] = uint8_t(amplitudeToGray(s * gain, threshold));
        for (int l = 0; l < 256; ++l) {
            const uint8_t c[4] = {uint8_t(255 - l), uint8_t(l > 127 ? l - 127 : 127 - l), uint8_t(l), 0};
            const uint8_t g[4] = {uint8_t(l), uint8_t(l), uint8_t(l), 0};
            std::memcpy(&colorPx[l], c, 4);
            std::memcpy(&grayPx[l], g, 4);
        }
    }
    uint8_t operator()(int16_t s) const { return level[int(s) + 32768]; }
};

// Makes (or reuses, when nobody else holds it and its size fits) an RGB888 image.
QImage &prepareImage(QImage &pool, int w, int h)
{
    if (pool.isNull() || !pool.isDetached() || pool.width() != w || pool.height() != h ||
        pool.format() != QImage::Format_RGB888)
        pool = QImage(w, h, QImage::Format_RGB888);
    return pool;
}

struct Part {
    QImage color;
    QImage gray;
};

} // namespace

int CurrentFileInfo::sampleOffset(int groupIndex) const
{
    if (!m_pFileHeader)
        return 0;
    const _fyk_file_header &f = m_pFileHeader->fyk;
    const bool dry = groupIndex >= getDryGroupRange().first && groupIndex <= getDryGroupRange().second &&
                     !(groupIndex >= getMudGroupRange().first && groupIndex <= getMudGroupRange().second);
    const double rate = dry ? f.nDrySampleRate : f.nSampleRate;
    const double speed = dry ? f.fDrySoundSpeed : f.fSoundSpeed;
    double start = 0, end = 0;
    getGroupDistanceRange(m_pFileHeader, groupIndex, &start, &end);
    if (rate <= 0 || !(std::fabs(speed) > 0))
        return 0;
    const double margin = start * 2.0 / ((1.0 / rate / 1000.0) * speed);
    if (!std::isfinite(margin) || margin <= 0)
        return 0;
    // A header with absurd values must not make the image huge.
    const int cap = 8 * std::max(1, std::min(int(f.nSampleLen), MAX_SAMPLE_LEN));
    return std::min(roundHalfUp(margin), cap);
}

float CurrentFileInfo::computeDryMudRatio() const
{
    if (!m_pFileHeader)
        return 1.0f;
    double ds = 0, de = 0, ms = 0, me = 0;
    getDryDistanceRange(m_pFileHeader, &ds, &de);
    getMudDistanceRange(m_pFileHeader, &ms, &me);
    const double ratio = (de - ds) / (me - ms);
    if (!std::isfinite(ratio) || ratio <= 0)
        return 1.0f;
    return float(ratio);
}

void CurrentFileInfo::buildAllImages()
{
    // Shared values are settled here, before the workers start; they only read them.
    const float ratio = computeDryMudRatio();
    setDryMudRangeRatio(ratio);
    std::thread workers[4];
    for (int d = 0; d < 4; ++d)
        workers[d] = std::thread([this, d, ratio] { buildImageWith(d, ratio); });
    for (std::thread &t : workers)
        t.join();
}

void CurrentFileInfo::buildImage(int direction)
{
    const float ratio = computeDryMudRatio();
    setDryMudRangeRatio(ratio);
    buildImageWith(direction, ratio);
}

void CurrentFileInfo::buildImageWith(int direction, float ratio)
{
    if (!m_pFileHeader || direction < 0 || direction > 3)
        return;
    const _fyk_file_header &f = m_pFileHeader->fyk;
    const AnaDataConstList &list = currentRecords();
    const int n = list.size();
    const int S = std::max(0, std::min(int(f.nSampleLen), MAX_SAMPLE_LEN));
    GrayTable table;
    table.fill(f.nGain[direction], f.nGrayThreshold);

    const bool mirror = direction == 1 || direction == 2;
    const auto dryRange = getDryGroupRange();
    const auto mudRange = getMudGroupRange();
    const bool mixed = isMixedHoleFile();

    // Rows first..first+count-1 into the given images; mirrored in place when asked to.
    auto paintRows = [&](QImage &color, QImage &gray, int marginGroup, int first, int count, bool mirrorRows) {
        const int margin = sampleOffset(marginGroup);
        const int w = S + margin;
        count = std::max(0, std::min(count, n - first));
        if (first < 0 || w <= 0 || count <= 0) {
            color = QImage();
            gray = QImage();
            return;
        }
        QImage &c = color;
        QImage &g = gray;
        for (int i = 0; i < count; ++i) {
            uint8_t *cr = c.scanLine(i);
            uint8_t *gr = g.scanLine(i);
            const _ana_data_info *rec = list.at(first + i).data();
            const int m = std::max(0, std::min(int(rec->nSampleLen), S));
            const int16_t *amp = rec->nData[direction];
            if (!mirrorRows) {
                std::memset(cr, 255, size_t(margin) * 3);
                std::memset(gr, 255, size_t(margin) * 3);
                uint8_t *cp = cr + margin * 3;
                uint8_t *gp = gr + margin * 3;
                // Four-byte stores run one byte into the next pixel, which is written next; the
                // last sample of the row is stored with three bytes.
                const int fast = m < S ? m : m - 1;
                for (int j = 0; j < fast; ++j) {
                    const uint8_t l = table(amp[j]);
                    std::memcpy(cp, &table.colorPx[l], 4);
                    std::memcpy(gp, &table.grayPx[l], 4);
                    cp += 3;
                    gp += 3;
                }
                if (fast < m) {
                    const uint8_t l = table(amp[fast]);
                    std::memcpy(cp, &table.colorPx[l], 3);
                    std::memcpy(gp, &table.grayPx[l], 3);
                    cp += 3;
                    gp += 3;
                }
                // Pixels no sample reaches are white.
                std::memset(cp, 255, size_t(S - m) * 3);
                std::memset(gp, 255, size_t(S - m) * 3);
            } else {
                // Column x of the unmirrored row lands at w-1-x; going leftwards, a four-byte
                // store starts one byte early, in the pixel that is written next.
                std::memset(cr + size_t(w - margin) * 3, 255, size_t(margin) * 3);
                std::memset(gr + size_t(w - margin) * 3, 255, size_t(margin) * 3);
                uint8_t *cp = cr + size_t(w - margin - 1) * 3;
                uint8_t *gp = gr + size_t(w - margin - 1) * 3;
                const int fast = m < S ? m : m - 1;
                for (int j = 0; j < fast; ++j) {
                    const uint8_t l = table(amp[j]);
                    uint32_t c = table.colorPx[l] << 8, g = table.grayPx[l] << 8;
                    std::memcpy(cp - 1, &c, 4);
                    std::memcpy(gp - 1, &g, 4);
                    cp -= 3;
                    gp -= 3;
                }
                if (fast < m) {
                    const uint8_t l = table(amp[fast]);
                    std::memcpy(cp, &table.colorPx[l], 3);
                    std::memcpy(gp, &table.grayPx[l], 3);
                }
                std::memset(cr, 255, size_t(S - m) * 3);
                std::memset(gr, 255, size_t(S - m) * 3);
            }
        }
    };
    auto sizeFor = [&](int marginGroup, int first, int count) {
        const int w = S + sampleOffset(marginGroup);
        count = std::max(0, std::min(count, n - first));
        return QSize(w > 0 && first >= 0 && count > 0 ? w : 0, w > 0 && first >= 0 && count > 0 ? count : 0);
    };

    // Release our own handles first, so that the buffers can be reused when no view holds them.
    m_colorImage[direction].reset();
    m_grayImage[direction].reset();

    QImage color, gray;
    if (!mixed) {
        const QSize sz = sizeFor(0, 0, n);
        if (!sz.isEmpty()) {
            QImage &c = prepareImage(m_colorPool[direction], sz.width(), sz.height());
            QImage &g = prepareImage(m_grayPool[direction], sz.width(), sz.height());
            paintRows(c, g, 0, 0, n, mirror);
            color = c;
            gray = g;
        }
    } else {
        Part dry, mud;
        if (dryRange.first != -1 && dryRange.second != -1 && dryRange.first < dryRange.second) {
            const int cnt = dryRange.second - dryRange.first + 1;
            const QSize sz = sizeFor(dryRange.first, dryRange.first, cnt);
            if (!sz.isEmpty()) {
                dry.color = QImage(sz, QImage::Format_RGB888);
                dry.gray = QImage(sz, QImage::Format_RGB888);
                paintRows(dry.color, dry.gray, dryRange.first, dryRange.first, cnt, false);
            }
        }
        if (mudRange.first != -1 && mudRange.second != -1 && mudRange.first < mudRange.second) {
            const int cnt = mudRange.second - mudRange.first + 1;
            const QSize sz = sizeFor(mudRange.first, mudRange.first, cnt);
            if (!sz.isEmpty()) {
                mud.color = QImage(sz, QImage::Format_RGB888);
                mud.gray = QImage(sz, QImage::Format_RGB888);
                paintRows(mud.color, mud.gray, mudRange.first, mudRange.first, cnt, false);
            }
        }
        const bool dryOnTop = mudRange.first > dryRange.second;
        auto stack = [ratio](const QImage &top, const QImage &bottom, const QColor &fill) {
            if (top.isNull())
                return bottom;
            if (bottom.isNull())
                return top;
            QImage out(std::max(top.width(), bottom.width()), top.height() + bottom.height(), top.format());
            out.fill(fill);
            QPainter p(&out);
            p.drawImage(QRectF(0, 0, double(ratio) * top.width(), top.height()), top, QRectF(top.rect()));
            p.drawImage(QPoint(0, top.height()), bottom);
            p.end();
            return out;
        };
        color = dryOnTop ? stack(dry.color, mud.color, kColorFill) : stack(mud.color, dry.color, kColorFill);
        gray = dryOnTop ? stack(dry.gray, mud.gray, kGrayFill) : stack(mud.gray, dry.gray, kGrayFill);
        if (mirror) {
            color = color.mirrored(true, false);
            gray = gray.mirrored(true, false);
        }
    }
    m_colorImage[direction] = QSharedPointer<QImage>::create(color);
    m_grayImage[direction] = QSharedPointer<QImage>::create(gray);
}

bool CurrentFileInfo::imageXToSampleIndex(int direction, int groupIndex, double x, int *sample)
{
    CurrentFileInfo *model = instance();
    if (!model->m_pFileHeader)
        return false;
    int w = model->imageWidth(direction);
    // Rows of the (stretched) dry part map through the ratio; the last dry row is one of them.
    if (isMixedHoleFile() && groupIndex <= getDryGroupRange().second) {
        const float ratio = dryMudRangeRatio();
        if (ratio > 0)
            w = int(w / ratio);
    }
    const int margin = model->sampleOffset(groupIndex);
    int c = int(x * w - margin);
    if (c < 0)
        c = 0;
    if (c >= model->m_pFileHeader->fyk.nSampleLen)
        return false;
    if (sample)
        *sample = c;
    return true;
}
