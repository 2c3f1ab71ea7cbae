#include "GrayLevels.h"

#include "CpuLevel.h"
#include "FykCompute.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include <algorithm>

namespace {

// Full scale of a decoded sample: the level is 255 (white) up to the threshold's share of it,
// then falls linearly to 0 at full scale.
constexpr int kFullScale = 2450;

#if defined(__x86_64__) || defined(__i386__)
// For a threshold of 0 to 99 percent, amplitudeToGray(v) is 255 while |v| <= band, else
// trunc(max(0, 2450 - |v|) * 255 / slope) with slope = 2450 - band: the one formula
// floor(min(max(0, 2450 - |v|), slope) * 255 / slope). The quotient is taken in float as
// n * (255 / slope) + 1e-4: its rounding errors stay below 5e-5, a whole quotient is thus lifted
// just above itself, and any other lies at least 1 / slope >= 4e-4 below the next whole number,
// so truncation gives the exact floor. |sample * gain| <= 2^30 for int16 gains.
__attribute__((target("avx2"))) inline __m256i levelsOfEight(const int16_t *p, __m256i gain, __m256i slope, __m256 scale)
{
    __m256i v = _mm256_cvtepi16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)));
    v = _mm256_abs_epi32(_mm256_mullo_epi32(v, gain));
    v = _mm256_sub_epi32(_mm256_set1_epi32(kFullScale), v);
    v = _mm256_max_epi32(_mm256_min_epi32(v, slope), _mm256_setzero_si256());
    return _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(v), scale), _mm256_set1_ps(1e-4f)));
}

__attribute__((target("avx2"))) void levelsAvx2(const int16_t *samples, int n, bool reversed, uint8_t *out,
                                                int gain, int band)
{
    const int slope = kFullScale - band;
    const __m256i g = _mm256_set1_epi32(gain);
    const __m256i s = _mm256_set1_epi32(slope);
    const __m256 scale = _mm256_set1_ps(255.0f / float(slope));
    const __m128i reverse = _mm_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    const int whole = n & ~15;
    for (int j = 0; j < whole; j += 16) {
        // Both halves packed to sixteen bytes in sample order (the packs work per 128-bit lane).
        const __m256i w = _mm256_permute4x64_epi64(_mm256_packus_epi32(levelsOfEight(samples + j, g, s, scale),
                                                                   levelsOfEight(samples + j + 8, g, s, scale)), 0xD8);
        const __m128i b = _mm_packus_epi16(_mm256_castsi256_si128(w), _mm256_extracti128_si256(w, 1));
        if (reversed)
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + n - j - 16), _mm_shuffle_epi8(b, reverse));
        else
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + j), b);
    }
}
#endif

} // namespace

GrayLevels::GrayLevels(int gain, int threshold)
    : m_gain(gain), m_threshold(threshold)
{
    for (int s = -kHalf; s < kHalf; ++s)
        m_level[s + kHalf] = uint8_t(amplitudeToGray(s * gain, threshold));
#if defined(__x86_64__) || defined(__i386__)
    m_vector = threshold >= 0 && threshold <= 99 && gain >= -32768 && gain <= 32768 && cpu::has(cpu::Level::Avx2);
#endif
    if (m_vector)
        m_band = threshold * kFullScale / 100;
}

uint8_t GrayLevels::operator()(int16_t sample) const
{
    const unsigned idx = unsigned(int(sample) + kHalf);
    return idx < unsigned(2 * kHalf) ? m_level[idx] : uint8_t(amplitudeToGray(int(sample) * m_gain, m_threshold));
}

void GrayLevels::levels(const int16_t *samples, int n, bool reversed, uint8_t *out) const
{
    if (n <= 0)
        return;
#if defined(__x86_64__) || defined(__i386__)
    if (m_vector) {
        levelsAvx2(samples, n, reversed, out, m_gain, m_band);
        const int whole = n & ~15;
        for (int j = whole; j < n; ++j)
            out[reversed ? n - 1 - j : j] = (*this)(samples[j]);
        return;
    }
#endif
    levelsFromTable(samples, n, reversed, out);
}

void GrayLevels::levelsFromTable(const int16_t *samples, int n, bool reversed, uint8_t *out) const
{
    // A row whose samples all lie in the table (every row of a sound file) is looked up without
    // a check per sample.
    int16_t lo = 0, hi = 0;
    for (int j = 0; j < n; ++j) {
        lo = std::min(lo, samples[j]);
        hi = std::max(hi, samples[j]);
    }
    if (lo < -kHalf || hi >= kHalf) {
        for (int j = 0; j < n; ++j)
            out[reversed ? n - 1 - j : j] = (*this)(samples[j]);
        return;
    }
    const uint8_t *centre = m_level + kHalf;
    if (reversed) {
        for (int j = 0; j < n; ++j)
            out[n - 1 - j] = centre[samples[j]];
    } else {
        for (int j = 0; j < n; ++j)
            out[j] = centre[samples[j]];
    }
}
