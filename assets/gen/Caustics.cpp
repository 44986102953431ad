#include "Pictures.h"
#include "Random.h"
#include "Vector.h"

#include <algorithm>
#include <cmath>

namespace tavren::artwork {

namespace {

// Light is gathered on a grid this many times finer than the picture and then averaged down,
// so that the lines come out one or two texels wide with clean flanks.
constexpr int Fine = 4;
constexpr int FineSize = CausticSize * Fine;
// Rays cast per picture texel, across and down.
constexpr int RaysPerTexel = 6;
constexpr int Rays = CausticSize * RaysPerTexel;

// One travelling wave of the water surface. Whole-number wave vectors make the surface repeat
// across the tile; a whole number of cycles per loop makes frame 32 equal frame 0. Longer waves
// travel more slowly, as on water.
struct Wave {
    int Kx;
    int Ky;
    int Cycles;
    float Amplitude;
    float Phase;
};

std::vector<Wave> MakeWaves() {
    Random random(0xC0FFEEu);
    std::vector<Wave> waves;
    while (waves.size() < 18) {
        const int kx = random.Below(15) - 7;
        const int ky = random.Below(15) - 7;
        const float length = std::sqrt(static_cast<float>(kx * kx + ky * ky));
        if (length < 2.5f || length > 6.6f) {
            continue;
        }
        const int speed = length > 4.5f ? 2 : 1;
        const int cycles = random.Below(2) == 0 ? speed : -speed;
        const float amplitude =
            static_cast<float>(random.Uniform(0.7, 1.0)) / std::pow(length, 1.7f);
        waves.push_back(
            {kx, ky, cycles, amplitude, static_cast<float>(random.Uniform(0.0, 2.0 * Pi))});
    }
    return waves;
}

// Light that falls straight down is bent by the slope of the surface and lands displaced; where
// the displacements crowd together the floor is lit brightly, and where two such lines cross,
// more brightly still. Each ray lands on the fine grid, spread over its four nearest cells.
std::vector<float> FocusLight(const std::vector<Wave>& waves, float time, float strength) {
    std::vector<float> slopeX(static_cast<size_t>(Rays) * Rays, 0.0f);
    std::vector<float> slopeY(slopeX.size(), 0.0f);
    // sin and cos of a wave's phase split into a part along x and a part along y, so that the
    // slope at every ray takes products instead of new sines.
    std::vector<float> cosX(Rays), sinX(Rays), cosY(Rays), sinY(Rays);
    for (const Wave& wave : waves) {
        for (int i = 0; i < Rays; ++i) {
            const float t = (i + 0.5f) / Rays;
            const float along = 2.0f * Pi * wave.Kx * t;
            const float down = 2.0f * Pi * (wave.Ky * t + wave.Cycles * time) + wave.Phase;
            cosX[i] = std::cos(along);
            sinX[i] = std::sin(along);
            cosY[i] = std::cos(down);
            sinY[i] = std::sin(down);
        }
        const float scale = -wave.Amplitude * 2.0f * Pi;
        for (int j = 0; j < Rays; ++j) {
            for (int i = 0; i < Rays; ++i) {
                // d/dx of A sin(phase) is A cos(phase) 2 pi k.
                const float c = cosX[i] * cosY[j] - sinX[i] * sinY[j];
                const float s = scale * c;
                slopeX[static_cast<size_t>(j) * Rays + i] -= s * wave.Kx;
                slopeY[static_cast<size_t>(j) * Rays + i] -= s * wave.Ky;
            }
        }
    }
    std::vector<float> light(static_cast<size_t>(FineSize) * FineSize, 0.0f);
    const auto wrap = [](int v) { return ((v % FineSize) + FineSize) % FineSize; };
    for (int j = 0; j < Rays; ++j) {
        for (int i = 0; i < Rays; ++i) {
            const size_t ray = static_cast<size_t>(j) * Rays + i;
            const float x = (i + 0.5f) / Rays - strength * slopeX[ray];
            const float y = (j + 0.5f) / Rays - strength * slopeY[ray];
            const float px = x * FineSize - 0.5f;
            const float py = y * FineSize - 0.5f;
            const float fx = std::floor(px);
            const float fy = std::floor(py);
            const float tx = px - fx;
            const float ty = py - fy;
            const int x0 = wrap(static_cast<int>(fx));
            const int y0 = wrap(static_cast<int>(fy));
            const int x1 = wrap(x0 + 1);
            const int y1 = wrap(y0 + 1);
            light[static_cast<size_t>(y0) * FineSize + x0] += (1 - tx) * (1 - ty);
            light[static_cast<size_t>(y0) * FineSize + x1] += tx * (1 - ty);
            light[static_cast<size_t>(y1) * FineSize + x0] += (1 - tx) * ty;
            light[static_cast<size_t>(y1) * FineSize + x1] += tx * ty;
        }
    }
    // Down to the picture's texels, with a small tent so that each texel also takes a little of
    // its neighbours: the sun is not a point, and the lines keep a soft edge.
    std::vector<float> picture(static_cast<size_t>(CausticSize) * CausticSize, 0.0f);
    constexpr int Reach = Fine + Fine / 2;
    float weightSum = 0.0f;
    for (int dy = -Reach; dy < Reach; ++dy) {
        for (int dx = -Reach; dx < Reach; ++dx) {
            weightSum += (Reach - std::fabs(dx + 0.5f)) * (Reach - std::fabs(dy + 0.5f));
        }
    }
    const float mean = static_cast<float>(Rays) * Rays / (static_cast<float>(FineSize) * FineSize);
    for (int y = 0; y < CausticSize; ++y) {
        for (int x = 0; x < CausticSize; ++x) {
            const int cx = x * Fine + Fine / 2;
            const int cy = y * Fine + Fine / 2;
            float sum = 0.0f;
            for (int dy = -Reach; dy < Reach; ++dy) {
                for (int dx = -Reach; dx < Reach; ++dx) {
                    const float weight =
                        (Reach - std::fabs(dx + 0.5f)) * (Reach - std::fabs(dy + 0.5f));
                    sum += weight *
                           light[static_cast<size_t>(wrap(cy + dy)) * FineSize + wrap(cx + dx)];
                }
            }
            picture[static_cast<size_t>(y) * CausticSize + x] = sum / weightSum / mean;
        }
    }
    return picture;
}

} // namespace

std::vector<Picture> PaintCaustics() {
    const std::vector<Wave> waves = MakeWaves();
    std::vector<Picture> frames;
    for (int frame = 0; frame < CausticFrameCount; ++frame) {
        const float time = static_cast<float>(frame) / CausticFrameCount;
        const std::vector<float> light = FocusLight(waves, time, 0.0075f);
        Picture picture(CausticSize, CausticSize);
        for (int y = 0; y < CausticSize; ++y) {
            for (int x = 0; x < CausticSize; ++x) {
                const float intensity = light[static_cast<size_t>(y) * CausticSize + x];
                // The cells keep most of the light, so that the sand stays readable under them;
                // the lines rise toward white, and their crossings reach it.
                const float grey = 1.0f - 0.42f * std::exp(-0.3f * intensity);
                picture.At(x, y) = {grey, grey, grey};
            }
        }
        frames.push_back(std::move(picture));
    }
    return frames;
}

} // namespace tavren::artwork
