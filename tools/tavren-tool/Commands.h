// The subcommands of tavren-tool.
#pragma once

#include "Arguments.h"
#include "Boids/Scene.h"
#include "Boids/platform/egl/HeadlessRenderer.h"

#include <memory>
#include <string>
#include <vector>

#include <optional>
#include <span>
#include <string_view>

namespace tavren::tool {

// The scene of render and bench: the data folder of --data (else the renderer's own), the fish
// of --fish (else its settings file's "Num"), and the run's clock.
SceneInputs ToolSceneInputs(std::optional<std::string_view> data,
                            std::optional<std::string_view> fish, ClockSource& clock);

// The monitors of --size, which may repeat (the first is the primary), else the fallback.
std::vector<Size> MonitorSizes(const std::vector<std::string_view>& sizes,
                               std::string_view fallback);
// "1280x1024 and 1920x1080".
std::string SizesText(const std::vector<Size>& sizes);
// An offscreen target per monitor, the first bound.
std::unique_ptr<HeadlessRenderer> MonitorTargets(const std::vector<Size>& sizes);

// Runs a command on the arguments after its name and returns the exit status. Throws
// UsageError for a command line it cannot take and other exceptions for failed work.
using CommandFunction = int (*)(std::span<const std::string_view> arguments);

struct Command {
    const char* Name;
    const char* Usage;
    const char* Summary;
    CommandFunction Run;
};

int RunRender(std::span<const std::string_view> arguments);
int RunBench(std::span<const std::string_view> arguments);
// bench --paced: the shell's own loop with its frame pacing, for a number of seconds.
int RunPacedBench(std::optional<std::string_view> data, std::optional<std::string_view> fish,
                  const std::vector<Size>& sizes, int64_t seconds);
int RunData(std::span<const std::string_view> arguments);
int RunPreview(std::span<const std::string_view> arguments);
int RunSim(std::span<const std::string_view> arguments);
int RunModel(std::span<const std::string_view> arguments);

int RunTexture(std::span<const std::string_view> arguments);

} // namespace tavren::tool
