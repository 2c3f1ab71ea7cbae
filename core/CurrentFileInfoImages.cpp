// Section images: one pixel row per record, one pixel per sample after a white margin that
// stands for the distance from the probe centre to the first recorded sample.

#include "CurrentFileInfo.h"

#include "CpuLevel.h"
#include "FykCompute.h"
#include "FykGlobals.h"
#include "GrayLevels.h"
#include "platform/MemoryReuse.h"

#include <QPainter>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FYK_IMAGES_IN_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define FYK_IMAGES_IN_HEAP 1
#endif

const QColor kColorFill(0, 128, 255);
const QColor kGrayFill(255, 255, 255);

// The colour and gray pixel of every level packed in four bytes (the fourth is overwritten by
// the next pixel), so that a pixel costs two lookups and two stores.
struct PixelTable {
    uint32_t colorPx[256];
    uint32_t grayPx[256];
    PixelTable()
    {
        for (int l = 0; l < 256; ++l) {
            const uint8_t c[4] = {uint8_t(255 - l), uint8_t(l > 127 ? l - 127 : 127 - l), uint8_t(l), 0};
            const uint8_t gr[4] = {uint8_t(l), uint8_t(l), uint8_t(l), 0};
            std::memcpy(&colorPx[l], c, 4);
            std::memcpy(&grayPx[l], gr, 4);
        }
    }
};

const PixelTable &pixelTable()
{
    static const PixelTable table;
    return table;
}

// Writes n pixels of the levels lv as colour (255 - l, |127 - l|, l) and gray (l, l, l).
void expandScalar(const uint8_t *lv, int n, uint8_t *cp, uint8_t *gp)
{
    const PixelTable &t = pixelTable();
    // Four-byte stores run one byte into the next pixel, which is written next; the last pixel
    // is stored with three bytes.
    for (int j = 0; j + 1 < n; ++j) {
        std::memcpy(cp + 3 * j, &t.colorPx[lv[j]], 4);
        std::memcpy(gp + 3 * j, &t.grayPx[lv[j]], 4);
    }
    if (n > 0) {
        std::memcpy(cp + 3 * (n - 1), &t.colorPx[lv[n - 1]], 3);
        std::memcpy(gp + 3 * (n - 1), &t.grayPx[lv[n - 1]], 3);
    }
}

#if defined(__x86_64__) || defined(__i386__)
// Sixteen pixels at a time: the three channels are computed as vectors and interleaved with
// byte shuffles.
__attribute__((target("ssse3"))) void expandSsse3(const uint8_t *lv, int n, uint8_t *cp, uint8_t *gp)
{
    alignas(16) static const struct Masks {
        int8_t ch[3][3][16];   // [output block][channel][byte]
        int8_t gray[3][16];
        Masks()
        {
            for (int k = 0; k < 3; ++k)
                for (int b = 0; b < 16; ++b) {
                    const int p = 16 * k + b;
                    for (int c = 0; c < 3; ++c)
                        ch[k][c][b] = int8_t(p % 3 == c ? p / 3 : -128);
                    gray[k][b] = int8_t(p / 3);
                }
        }
    } masks;
    const __m128i k127 = _mm_set1_epi8(127);
    const __m128i ones = _mm_set1_epi8(-1);
    int j = 0;
    for (; j + 16 <= n; j += 16) {
        const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i *>(lv + j));
        const __m128i r = _mm_xor_si128(l, ones);
        const __m128i g = _mm_or_si128(_mm_subs_epu8(l, k127), _mm_subs_epu8(k127, l));
        uint8_t *co = cp + 3 * j;
        uint8_t *go = gp + 3 * j;
        for (int k = 0; k < 3; ++k) {
            const __m128i mr = _mm_load_si128(reinterpret_cast<const __m128i *>(masks.ch[k][0]));
            const __m128i mg = _mm_load_si128(reinterpret_cast<const __m128i *>(masks.ch[k][1]));
            const __m128i mb = _mm_load_si128(reinterpret_cast<const __m128i *>(masks.ch[k][2]));
            const __m128i out = _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(r, mr), _mm_shuffle_epi8(g, mg)),
                                             _mm_shuffle_epi8(l, mb));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(co + 16 * k), out);
            const __m128i mgray = _mm_load_si128(reinterpret_cast<const __m128i *>(masks.gray[k]));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(go + 16 * k), _mm_shuffle_epi8(l, mgray));
        }
    }
    expandScalar(lv + j, n - j, cp + 3 * j, gp + 3 * j);
}

// Thirty-two pixels at a time. The byte shuffles work within 128-bit lanes, so each 32-byte
// store takes its two halves from the lanes of a source that holds the right sixteen levels in
// each: the first sixteen twice, the levels as loaded, the last sixteen twice.
__attribute__((target("avx2"))) void expandAvx2(const uint8_t *lv, int n, uint8_t *cp, uint8_t *gp)
{
    alignas(32) static const struct Masks {
        int8_t ch[3][3][32];   // [32-byte store][channel][byte]
        int8_t gray[3][32];
        Masks()
        {
            // The 16-byte blocks of 48 bytes of pixels that each half of a store holds.
            const int block[3][2] = {{0, 1}, {2, 0}, {1, 2}};
            for (int k = 0; k < 3; ++k)
                for (int half = 0; half < 2; ++half)
                    for (int b = 0; b < 16; ++b) {
                        const int p = 16 * block[k][half] + b;
                        for (int c = 0; c < 3; ++c)
                            ch[k][c][16 * half + b] = int8_t(p % 3 == c ? p / 3 : -128);
                        gray[k][16 * half + b] = int8_t(p / 3);
                    }
        }
    } masks;
    const __m256i k127 = _mm256_set1_epi8(127);
    const __m256i ones = _mm256_set1_epi8(-1);
    int j = 0;
    for (; j + 32 <= n; j += 32) {
        const __m256i loaded = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(lv + j));
        const __m256i src[3] = {_mm256_permute4x64_epi64(loaded, 0x44), loaded, _mm256_permute4x64_epi64(loaded, 0xEE)};
        uint8_t *co = cp + 3 * j;
        uint8_t *go = gp + 3 * j;
        for (int k = 0; k < 3; ++k) {
            const __m256i l = src[k];
            const __m256i r = _mm256_xor_si256(l, ones);
            const __m256i g = _mm256_or_si256(_mm256_subs_epu8(l, k127), _mm256_subs_epu8(k127, l));
            const __m256i mr = _mm256_load_si256(reinterpret_cast<const __m256i *>(masks.ch[k][0]));
            const __m256i mg = _mm256_load_si256(reinterpret_cast<const __m256i *>(masks.ch[k][1]));
            const __m256i mb = _mm256_load_si256(reinterpret_cast<const __m256i *>(masks.ch[k][2]));
            const __m256i out = _mm256_or_si256(_mm256_or_si256(_mm256_shuffle_epi8(r, mr), _mm256_shuffle_epi8(g, mg)),
                                                _mm256_shuffle_epi8(l, mb));
            _mm256_storeu_si256(reinterpret_cast<__m256i *>(co + 32 * k), out);
            const __m256i mgray = _mm256_load_si256(reinterpret_cast<const __m256i *>(masks.gray[k]));
            _mm256_storeu_si256(reinterpret_cast<__m256i *>(go + 32 * k), _mm256_shuffle_epi8(l, mgray));
        }
    }
    expandSsse3(lv + j, n - j, cp + 3 * j, gp + 3 * j);
}
#endif

void expandLevels(const uint8_t *lv, int n, uint8_t *cp, uint8_t *gp)
{
#if defined(__x86_64__) || defined(__i386__)
    switch (cpu::level()) {
    case cpu::Level::Avx2: expandAvx2(lv, n, cp, gp); return;
    case cpu::Level::Ssse3: expandSsse3(lv, n, cp, gp); return;
    case cpu::Level::Scalar: break;
    }
#endif
    expandScalar(lv, n, cp, gp);
}

// An RGB888 image of w x h whose pixels lie in a block the system can back with 2 MB pages: a
// long recording's first images are hundreds of megabytes written once, and faulting them in
// 4 kB at a time cost more than painting them. Small images, and a block the system refuses,
// take the ordinary allocation.
QImage largeImage(int w, int h)
{
#if defined(FYK_IMAGES_IN_HEAP)
    // The address sanitizer sees writes past an image only in the allocator's memory.
    return QImage(w, h, QImage::Format_RGB888);
#else
    constexpr size_t kLargeBytes = size_t(4) << 20;
    const int bytesPerLine = (w * 3 + 3) & ~3; // QImage's own line alignment
    const size_t bytes = size_t(bytesPerLine) * size_t(h);
    if (bytes < kLargeBytes)
        return QImage(w, h, QImage::Format_RGB888);
    void *block = platform::allocateLargeBlock(bytes);
    if (!block)
        return QImage(w, h, QImage::Format_RGB888);
    struct Block {
        void *data;
        size_t bytes;
    };
    const auto release = [](void *info) {
        const Block *b = static_cast<Block *>(info);
        platform::releaseLargeBlock(b->data, b->bytes);
        delete b;
    };
    Block *info = new Block{block, bytes};
    QImage image(static_cast<uchar *>(block), w, h, bytesPerLine, QImage::Format_RGB888, release, info);
    if (image.isNull()) { // refused without taking the block
        release(info);
        return QImage(w, h, QImage::Format_RGB888);
    }
    return image;
#endif
}

// An RGB888 image of w x h from one of the two buffers: one that nobody else holds and whose
// size fits as it is, else one that nobody else holds made anew, else a fresh one in the place
// of a held one (the holder keeps its copy).
QImage &prepareImage(QImage (&pool)[2], int w, int h)
{
    auto free = [](const QImage &b) { return b.isNull() || b.isDetached(); };
    auto fits = [w, h](const QImage &b) {
        return b.width() == w && b.height() == h && b.format() == QImage::Format_RGB888;
    };
    for (QImage &b : pool)
        if (!b.isNull() && b.isDetached() && fits(b))
            return b;
    // A free buffer of another size (an earlier recording's) is let go rather than kept beside
    // the new one.
    QImage &slot = free(pool[0]) ? pool[0] : (free(pool[1]) ? pool[1] : pool[0]);
    QImage &other = &slot == &pool[0] ? pool[1] : pool[0];
    if (!other.isNull() && other.isDetached())
        other = QImage();
    slot = largeImage(w, h);
    return slot;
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
    // Only a mixed hole stacks a dry part over a mud part; every other hole is drawn at its
    // own scale, so a ratio left from an earlier mixed file must not reach it either.
    if (!m_pFileHeader || !isMixedHoleFile())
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
    Edit edit(this, false);
    noteImages(-1);
    // Shared values are settled here, before the workers start; they only read them.
    const float ratio = computeDryMudRatio();
    setDryMudRangeRatio(ratio);
    // A short recording is drawn here: starting four threads costs more than its images.
    const AnaDataConstList *list = anaDataList();
    if (!list || list->size() < kThreadedPoints) {
        for (int d = 0; d < 4; ++d)
            buildImageWith(d, ratio);
        return;
    }
    std::thread workers[4];
    for (int d = 0; d < 4; ++d)
        workers[d] = std::thread([this, d, ratio] { buildImageWith(d, ratio); });
    for (std::thread &t : workers)
        t.join();
}

void CurrentFileInfo::buildImage(int direction)
{
    Edit edit(this, false);
    if (direction >= 0 && direction <= 3)
        noteImages(direction);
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
    const GrayLevels toLevel(f.nGain[direction], f.nGrayThreshold);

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
        uint8_t levels[MAX_SAMPLE_LEN];
        for (int i = 0; i < count; ++i) {
            uint8_t *cr = c.scanLine(i);
            uint8_t *gr = g.scanLine(i);
            const _ana_data_info *rec = list.at(first + i).data();
            const int m = std::max(0, std::min(int(rec->nSampleLen), S));
            const int16_t *amp = rec->nData[direction];
            // Levels in display order, then the pixels: margin | samples | unpainted end, or
            // mirrored: unpainted end | samples right to left | margin. Unpainted is white.
            // The next record's samples are fetched while this row is written.
            if (i + 1 < count) {
                const char *next = reinterpret_cast<const char *>(list.at(first + i + 1)->nData[direction]);
                for (int off = 0; off < S * 2; off += 64)
                    __builtin_prefetch(next + off);
            }
            toLevel.levels(amp, m, mirrorRows, levels);
            if (!mirrorRows) {
                std::memset(cr, 255, size_t(margin) * 3);
                std::memset(gr, 255, size_t(margin) * 3);
                expandLevels(levels, m, cr + size_t(margin) * 3, gr + size_t(margin) * 3);
                std::memset(cr + size_t(margin + m) * 3, 255, size_t(S - m) * 3);
                std::memset(gr + size_t(margin + m) * 3, 255, size_t(S - m) * 3);
            } else {
                std::memset(cr, 255, size_t(S - m) * 3);
                std::memset(gr, 255, size_t(S - m) * 3);
                expandLevels(levels, m, cr + size_t(S - m) * 3, gr + size_t(S - m) * 3);
                std::memset(cr + size_t(S) * 3, 255, size_t(margin) * 3);
                std::memset(gr + size_t(S) * 3, 255, size_t(margin) * 3);
            }
        }
    };
    // A damaged header's ranges may start and end anywhere an int reaches: rows are counted in
    // 64 bits and only those of records that exist make an image.
    auto sizeFor = [&](int marginGroup, int first, qint64 count) {
        const int w = S + sampleOffset(marginGroup);
        count = std::max<qint64>(0, std::min<qint64>(count, qint64(n) - first));
        const bool rows = w > 0 && first >= 0 && count > 0;
        return QSize(rows ? w : 0, rows ? int(count) : 0);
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
            const qint64 cnt = qint64(dryRange.second) - dryRange.first + 1;
            const QSize sz = sizeFor(dryRange.first, dryRange.first, cnt);
            if (!sz.isEmpty()) {
                dry.color = QImage(sz, QImage::Format_RGB888);
                dry.gray = QImage(sz, QImage::Format_RGB888);
                paintRows(dry.color, dry.gray, dryRange.first, dryRange.first, sz.height(), false);
            }
        }
        if (mudRange.first != -1 && mudRange.second != -1 && mudRange.first < mudRange.second) {
            const qint64 cnt = qint64(mudRange.second) - mudRange.first + 1;
            const QSize sz = sizeFor(mudRange.first, mudRange.first, cnt);
            if (!sz.isEmpty()) {
                mud.color = QImage(sz, QImage::Format_RGB888);
                mud.gray = QImage(sz, QImage::Format_RGB888);
                paintRows(mud.color, mud.gray, mudRange.first, mudRange.first, sz.height(), false);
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
    double w = model->imageWidth(direction);
    // Rows of the (stretched) dry part map through the ratio; the last dry row is one of them.
    // A damaged header's ratio may be of any size: the width stays in floating point.
    if (isMixedHoleFile() && groupIndex <= getDryGroupRange().second) {
        const float ratio = dryMudRangeRatio();
        if (ratio > 0)
            w = std::trunc(w / ratio);
    }
    const int margin = model->sampleOffset(groupIndex);
    const double c = std::max(0.0, std::trunc(x * w - margin));
    if (std::isnan(c) || c >= model->m_pFileHeader->fyk.nSampleLen)
        return false;
    if (sample)
        *sample = int(c);
    return true;
}
