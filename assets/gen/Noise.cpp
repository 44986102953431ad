/*
 * Smooth value noise that tiles: PeriodicNoise wraps the four lattice corners around a cell to the
 * period, hashes each to a value in [0, 1) and blends them with a quintic fade. PeriodicFractal
 * adds octaves of it, doubling the cell count and giving each octave its own seed, then divides by
 * the summed weights.
 */
#include "Noise.h"

#include "Random.h"

#include <cmath>

namespace tavren::artwork {

namespace {

// The quintic 6t^5 - 15t^4 + 10t^3 maps 0 to 0, 0.5 to 0.5 and 1 to 1, with flat slope and
// curvature at both ends, so cell borders leave no crease.
float Fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

// C++ % keeps the sign of the dividend, so -1 % 4 is -1; adding the period turns it into 3.
int Wrap(int value, int period) {
    const int r = value % period;
    return r < 0 ? r + period : r;
}

} // namespace

float PeriodicNoise(float x, float y, int period, uint32_t seed) {
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    const float tx = Fade(x - fx);
    const float ty = Fade(y - fy);
    // Corner ix == period hashes like corner 0, which makes the noise at x and x + period equal.
    const int x0 = Wrap(ix, period);
    const int x1 = Wrap(ix + 1, period);
    const int y0 = Wrap(iy, period);
    const int y1 = Wrap(iy + 1, period);
    const float a = HashUnit(x0, y0, seed);
    const float b = HashUnit(x1, y0, seed);
    const float c = HashUnit(x0, y1, seed);
    const float d = HashUnit(x1, y1, seed);
    const float top = a + (b - a) * tx;
    const float bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

float PeriodicFractal(float x, float y, int period, int octaves, float gain, uint32_t seed) {
    float sum = 0.0f;
    float weight = 1.0f;
    float total = 0.0f;
    int cells = period;
    for (int octave = 0; octave < octaves; ++octave) {
        // Scaling tile units by cells keeps every octave periodic over one tile.
        sum += weight * PeriodicNoise(x * cells, y * cells, cells, seed + 977u * octave);
        total += weight;
        weight *= gain;
        cells *= 2;
    }
    return sum / total;
}

} // namespace tavren::artwork
