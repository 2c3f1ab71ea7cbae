#pragma once

#include <cstdint>

// The gray level (0 = strong echo, 255 = silence) that the section images draw for every stored
// sample under one gain and gray threshold: amplitudeToGray(sample * gain, threshold), worked
// out a whole row at a time.
class GrayLevels
{
public:
    GrayLevels(int gain, int threshold);

    uint8_t operator()(int16_t sample) const;
    // The levels of n samples, in order, or reversed (sample j's level at out[n - 1 - j]).
    void levels(const int16_t *samples, int n, bool reversed, uint8_t *out) const;

private:
    void levelsFromTable(const int16_t *samples, int n, bool reversed, uint8_t *out) const;

    // Decoded samples lie within +-2450; the table covers a wider band and anything outside it
    // (only a damaged file holds such samples) is computed directly.
    static constexpr int kHalf = 4096;
    uint8_t m_level[2 * kHalf];
    int m_gain;
    int m_threshold;
    // Thresholds of 0 to 99 percent (every sound header) are computed on vector lanes, with
    // the limit of the white band.
    bool m_vector = false;
    int m_band = 0;
};
