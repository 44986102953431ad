// The whole scene offscreen for a while: frames per second, and where a frame's time goes.
#include "Arguments.h"
#include "Commands.h"
#include "ProcessorTime.h"

#include "Boids/DataFolder.h"
#include "Boids/OpenGL.h"
#include "Boids/Scene.h"
#include "Boids/platform/egl/HeadlessRenderer.h"
#include "Boids/platform/posix/MonotonicClock.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace tavren::tool {

namespace {

// Draws frames for `seconds` of clock and returns how many.
int64_t DrawFor(HeadlessRenderer& renderer, SceneHooks& scene, ClockSource& clock, double seconds) {
    const double end = ClockSeconds(clock) + seconds;
    int64_t frames = 0;
    while (ClockSeconds(clock) < end) {
        renderer.RenderFrames(scene, 1);
        glFinish();
        ++frames;
    }
    return frames;
}

} // namespace

std::string SizesText(const std::vector<Size>& sizes) {
    std::string text;
    for (const Size& size : sizes) {
        text += (text.empty() ? "" : " and ") + std::to_string(size.Width) + "x" +
                std::to_string(size.Height);
    }
    return text;
}

int RunBench(std::span<const std::string_view> arguments) {
    OptionReader options(arguments);
    const bool paced = options.TakeFlag("--paced");
    const auto fishText = options.Take("--fish");
    const std::vector<Size> sizes = MonitorSizes(options.TakeAll("--size"), "1280x1024");
    const auto secondsText = options.Take("--seconds");
    const auto data = options.Take("--data");
    options.RejectLeftovers();

    const auto fish = fishText.value_or("40");
    const int64_t seconds = CountOption("--seconds", secondsText.value_or("10"), 1, 3600);
    if (paced) {
        return RunPacedBench(data, fish, sizes, seconds);
    }
    MonotonicClock clock;
    SceneInputs inputs = ToolSceneInputs(data, fish, clock);
    const int64_t fishSetting = inputs.FishSetting;
    const std::unique_ptr<HeadlessRenderer> renderer = MonitorTargets(sizes);
    RendererScene scene(std::move(inputs));
    renderer->RenderFrames(scene, 1); // set-up and a first frame, not counted

    const double start = ClockSeconds(clock);
    const double processorStart = ProcessorSeconds();
    const int64_t frames = DrawFor(*renderer, scene, clock, static_cast<double>(seconds));
    const double elapsed = ClockSeconds(clock) - start;
    const double processor = ProcessorSeconds() - processorStart;

    // A second, shorter run waits for the GPU between the parts of each frame to split it.
    SceneProfile profile;
    scene.SetProfile(&profile);
    DrawFor(*renderer, scene, clock, std::max(1.0, static_cast<double>(seconds) / 2));
    scene.SetProfile(nullptr);
    scene.FreeScene();

    auto perFrame = [&](double total) {
        return 1000 * total / static_cast<double>(profile.Frames);
    };
    std::printf("fish %lld at %s, %lld frames in %.1f s\n", static_cast<long long>(fishSetting + 1),
                SizesText(sizes).c_str(), static_cast<long long>(frames), elapsed);
    std::printf("frames per second %.1f\n", static_cast<double>(frames) / elapsed);
    std::printf("milliseconds per frame %.2f\n", 1000 * elapsed / static_cast<double>(frames));
    // On a machine shared with other work this one moves less than the time on the clock.
    std::printf("processor milliseconds per frame, all threads %.2f\n",
                1000 * processor / static_cast<double>(frames));
    std::printf("split (ms per frame, waiting for the GPU between parts): simulation %.3f, fish "
                "drawing %.3f, terrain drawing %.3f, rest %.3f\n",
                perFrame(profile.SimulationSeconds), perFrame(profile.FishDrawingSeconds),
                perFrame(profile.TerrainDrawingSeconds), perFrame(profile.RestSeconds));
    return 0;
}

} // namespace tavren::tool
