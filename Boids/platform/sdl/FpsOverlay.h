// --fps: the frames per second of the last whole second, drawn in the lower left corner of the
// frame before it is shown, in a small block font of its own.
#pragma once

#include "../../Scene.h"

#include <cstdint>

namespace tavren {

class FpsOverlay {
public:
    // Counts a frame at `seconds` of a monotonic clock and draws the figure over a frame of
    // width x height with the frame's context current, which offers what gl says.
    void Draw(double seconds, int32_t width, int32_t height, const GlCapabilities& gl);

private:
    double SecondStart = -1;
    int Frames = 0;
    int Shown = 0;
};

// The scene with the figure drawn over each of its frames in the first view, timed by the
// platform's clock.
class FpsScene final : public SceneHooks {
public:
    FpsScene(RendererScene& scene, ClockSource& clock);

    void ResizeScene(int32_t width, int32_t height) override;
    void ResizeView(size_t view, int32_t width, int32_t height) override;
    void SetUpScene(GlProcLoader glProcedures) override;
    void DrawScene() override;
    void DrawView(size_t view) override;
    void FreeScene() override;

private:
    RendererScene& Scene;
    ClockSource& Clock;
    FpsOverlay Overlay;
    int32_t Width = 0;
    int32_t Height = 0;
};

} // namespace tavren
