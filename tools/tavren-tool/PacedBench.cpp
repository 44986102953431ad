// The renderer's own frame loop offscreen with its frame pacing: how many frames a second it
// shows and how much processor time that costs.
#include "Arguments.h"
#include "Commands.h"
#include "ProcessorTime.h"

#include "Boids/RendererShell.h"
#include "Boids/Scene.h"
#include "Boids/platform/egl/HeadlessPlatform.h"
#include "Boids/platform/egl/HeadlessRenderer.h"

#include <cstdio>
#include <utility>

namespace tavren::tool {

int RunPacedBench(std::span<const std::string_view> arguments) {
    OptionReader options(arguments);
    options.TakeFlag("--paced");
    const auto fishText = options.Take("--fish");
    const auto sizeText = options.Take("--size");
    const auto secondsText = options.Take("--seconds");
    const auto data = options.Take("--data");
    options.RejectLeftovers();

    SceneInputs inputs = ToolSceneInputs(data, fishText.value_or("40"));
    const int32_t fish = inputs.FishSetting;
    const Size size = SizeOption(sizeText, "1280x1024");
    const int64_t seconds = CountOption("--seconds", secondsText.value_or("10"), 1, 3600);

    HeadlessRenderer target(size.Width, size.Height);
    RendererScene scene(std::move(inputs));
    HeadlessPlatform platform(target, INT64_MAX);
    RendererShell shell(platform, scene, FramePacer());
    platform.SetShell(&shell);

    const double wallStart = platform.PacingSeconds();
    const double processorStart = ProcessorSeconds();
    platform.CloseAfterSeconds(static_cast<double>(seconds));
    shell.RunRenderer();
    const double wall = platform.PacingSeconds() - wallStart;
    const double processor = ProcessorSeconds() - processorStart;

    std::printf("paced, fish %d at %dx%d, %lld frames in %.1f s\n", SchoolSizeForSetting(fish),
                size.Width, size.Height, static_cast<long long>(platform.Frames()), wall);
    std::printf("frames per second %.1f\n", static_cast<double>(platform.Frames()) / wall);
    std::printf("processor seconds per second %.3f\n", processor / wall);
    return 0;
}

} // namespace tavren::tool
