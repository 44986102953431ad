// The renderer's own frame loop offscreen with its frame pacing: how many frames a second it
// shows and how much processor time that costs.
#include "Arguments.h"
#include "Commands.h"
#include "ProcessorTime.h"

#include "Boids/RendererShell.h"
#include "Boids/Scene.h"
#include "Boids/platform/egl/HeadlessPlatform.h"
#include "Boids/platform/egl/HeadlessRenderer.h"
#include "Boids/platform/posix/MonotonicClock.h"

#include <cstdio>
#include <utility>

namespace tavren::tool {

int RunPacedBench(std::optional<std::string_view> data, std::optional<std::string_view> fishText,
                  const std::vector<Size>& sizes, int64_t seconds) {
    MonotonicClock clock;
    SceneInputs inputs = ToolSceneInputs(data, fishText, clock);
    // FishSetting is a setting rather than a count, and SchoolSizeForSetting turns it into the
    // fish number that is printed.
    const int32_t fish = inputs.FishSetting;
    const std::unique_ptr<HeadlessRenderer> target = MonitorTargets(sizes);
    RendererScene scene(std::move(inputs));
    // INT64_MAX frames means the frame count never ends the run; only the timer set below does.
    HeadlessPlatform platform(*target, INT64_MAX, clock);
    // A FramePacer is passed here, unlike in render, so the shell's pacing is what gets measured.
    RendererShell shell(platform, scene, {.Cursor = &platform, .Pacer = FramePacer()});

    const double wallStart = ClockSeconds(clock);
    const double processorStart = ProcessorSeconds();
    // The close timer starts after both start readings, so they cover the whole run.
    platform.CloseAfterSeconds(static_cast<double>(seconds));
    shell.RunRenderer();
    const double wall = ClockSeconds(clock) - wallStart;
    const double processor = ProcessorSeconds() - processorStart;

    std::printf("paced, fish %d at %s, %lld frames in %.1f s\n", SchoolSizeForSetting(fish),
                SizesText(sizes).c_str(), static_cast<long long>(platform.Frames()), wall);
    std::printf("frames per second %.1f\n", static_cast<double>(platform.Frames()) / wall);
    // Processor time counts every thread, so this figure can go above 1.
    std::printf("processor seconds per second %.3f\n", processor / wall);
    return 0;
}

} // namespace tavren::tool
