/*
 * The render subcommand builds the scene from --data, --fish and --seed and runs the renderer's
 * own loop offscreen for a fixed number of frames. After the loop it writes one PNG for each
 * monitor. With --fps a stepped clock replaces the monotonic one, so each frame's time depends
 * only on its number. CheckedScene wraps RendererScene and passes every hook on to it; with
 * --check it also counts GL errors and prints resident memory as the run goes. MonitorSizes,
 * MonitorTargets and ToolSceneInputs are shared with bench. The exit status is 1 only when GL
 * errors were counted, which happens only with --check.
 */
#include "Arguments.h"
#include "Commands.h"

#include "Boids/DataFolder.h"
#include "Boids/OpenGL.h"
#include "Boids/RendererShell.h"
#include "Boids/Scene.h"
#include "Boids/SceneConstants.h"
#include "Boids/Settings.h"
#include "Boids/Timer.h"
#include "Boids/platform/egl/HeadlessPlatform.h"
#include "Boids/platform/egl/HeadlessRenderer.h"
#include "Boids/platform/posix/MonotonicClock.h"
#include "tools/PngFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>

namespace tavren::tool {

namespace {

// Resident memory of this process in KiB, from /proc.
long ResidentKiB() {
    // The second field of statm is resident pages. A missing or unreadable file gives 0.
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    long pages = 0;
    long resident = 0;
    if (statm != nullptr) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    // The page size is divided first; for example, 4096-byte pages give 4 KiB each, so 2,500
    // resident pages become 10,000 KiB.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The scene; in the checking mode it asks GL for errors after every frame and notes the
// resident memory after frame 1,000, after every 10,000th frame and at the end, so that a long
// run can be followed while it goes.
class CheckedScene final : public SceneHooks {
public:
    CheckedScene(SceneInputs inputs, bool check) : Scene(std::move(inputs)), Check(check) {}
    void ResizeScene(int32_t width, int32_t height) override { Scene.ResizeScene(width, height); }
    void ResizeView(size_t view, int32_t width, int32_t height) override {
        Scene.ResizeView(view, width, height);
    }
    void SetUpScene(GlProcLoader glProcedures) override {
        Scene.SetUpScene(glProcedures);
        // CheckErrors returns at once without --check, so set-up errors too are only looked for in
        // that mode.
        CheckErrors("set-up");
    }
    void DrawScene() override {
        Scene.DrawScene();
        // Frames counts calls to DrawScene, not views. The memory figures are printed at frame
        // 1,000 and then at 10,000, 20,000 and so on.
        ++Frames;
        if (Check) {
            CheckErrors("frame " + std::to_string(Frames));
            if (Frames == 1000 || Frames % 10000 == 0) {
                std::printf("resident memory after frame %lld: %ld KiB\n",
                            static_cast<long long>(Frames), ResidentKiB());
                // Flushing makes each figure appear during a long run, even when output goes to a
                // pipe.
                std::fflush(stdout);
            }
        }
    }
    void DrawView(size_t view) override {
        Scene.DrawView(view);
        if (Check) {
            CheckErrors("frame " + std::to_string(Frames) + ", view " + std::to_string(view));
        }
    }
    // The last figure comes while the scene still holds what it drew with.
    void FreeScene() override {
        // The end figure is skipped when the last frame has just printed one, so no figure appears
        // twice.
        if (Check && Frames != 1000 && Frames % 10000 != 0) {
            std::printf("resident memory after frame %lld: %ld KiB\n",
                        static_cast<long long>(Frames), ResidentKiB());
        }
        Scene.FreeScene();
    }

    int64_t Frames = 0;
    int64_t GlErrors = 0;

private:
    void CheckErrors(const std::string& where) {
        if (!Check) {
            return;
        }
        // GL can hold several error flags, so glGetError is called until it answers GL_NO_ERROR,
        // and each error is counted.
        for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
            std::fprintf(stderr, "GL error 0x%04x at %s\n", error, where.c_str());
            ++GlErrors;
        }
    }

    RendererScene Scene;
    bool Check;
};

// The picture of a view: the first at `out`, the others beside it as NAME-view2.png and on.
std::string ViewFile(const std::string& out, size_t view) {
    // Views are numbered from 0 here but from 1 in the name. For example, view 1 of "shots/a.png"
    // is "shots/a-view2.png", while for "out.d/a" the dot comes before the slash, so the suffix
    // goes on the end as "out.d/a-view2".
    if (view == 0) {
        return out;
    }
    const std::string suffix = "-view" + std::to_string(view + 1);
    const size_t dot = out.rfind('.');
    const size_t slash = out.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return out + suffix;
    }
    return out.substr(0, dot) + suffix + out.substr(dot);
}

double ParseFramesPerSecond(std::string_view text) {
    const std::string value(text);
    char* end = nullptr;
    const double fps = std::strtod(value.c_str(), &end);
    // The negated range test also rejects NaN, because every comparison with NaN is false. `end`
    // catches trailing text such as "30x".
    if (value.empty() || *end != '\0' || !(fps > 0 && fps <= 10000)) {
        throw UsageError("--fps takes a number of frames per second above 0");
    }
    return fps;
}

} // namespace

std::vector<Size> MonitorSizes(const std::vector<std::string_view>& sizes,
                               std::string_view fallback) {
    std::vector<Size> monitors;
    for (const std::string_view size : sizes) {
        monitors.push_back(SizeOption(size, fallback));
    }
    // With no --size given there is one monitor, of the fallback size.
    if (monitors.empty()) {
        monitors.push_back(SizeOption(std::nullopt, fallback));
    }
    return monitors;
}

std::unique_ptr<HeadlessRenderer> MonitorTargets(const std::vector<Size>& sizes) {
    // front() needs at least one size, which MonitorSizes always returns. The first size creates
    // the renderer, and each later size adds a target.
    auto targets = std::make_unique<HeadlessRenderer>(sizes.front().Width, sizes.front().Height);
    for (size_t monitor = 1; monitor < sizes.size(); ++monitor) {
        targets->AddTarget(sizes[monitor].Width, sizes[monitor].Height);
    }
    return targets;
}

SceneInputs ToolSceneInputs(std::optional<std::string_view> data,
                            std::optional<std::string_view> fish, ClockSource& clock) {
    std::string folder =
        data ? FolderPrefix(std::string(*data)) : DataFolderPrefix(ReadDataFolderEnvironment());
    SceneInputs inputs;
    // --fish must lie from 0 to MostFishSetting; without it, the setting is read from the settings
    // file in the chosen folder.
    inputs.FishSetting =
        fish ? static_cast<int32_t>(CountOption("--fish", *fish, 0, MostFishSetting))
             : ReadFishSetting(folder + SettingsFile);
    inputs.DataFolder = std::move(folder);
    inputs.Clock = &clock;
    return inputs;
}

int RunRender(std::span<const std::string_view> arguments) {
    OptionReader options(arguments);
    const auto data = options.Take("--data");
    const std::vector<Size> sizes = MonitorSizes(options.TakeAll("--size"), "1280x720");
    const auto framesText = options.Take("--frames");
    const auto fpsText = options.Take("--fps");
    const auto seedText = options.Take("--seed");
    const auto fishText = options.Take("--fish");
    const bool check = options.TakeFlag("--check");
    const std::string out(options.Take("--out").value_or("tavren-frame.png"));
    options.RejectLeftovers();

    const int64_t frames = CountOption("--frames", framesText.value_or("60"), 1, 1'000'000'000);
    // With --fps the run's time is its frames', so that a command always gives the same picture.
    std::optional<SteppedClock> stepped;
    MonotonicClock monotonic;
    if (fpsText) {
        // Each tick of the stepped clock is 1/fps seconds; for example, --fps 30 gives about
        // 0.0333 s.
        stepped.emplace(1.0 / ParseFramesPerSecond(*fpsText));
    }
    // `monotonic` is always constructed, so this reference stays valid whichever clock is chosen.
    ClockSource& clock = stepped ? static_cast<ClockSource&>(*stepped) : monotonic;
    SceneInputs inputs = ToolSceneInputs(data, fishText, clock);
    if (seedText) {
        inputs.Random = std::make_unique<MersenneRandom>(
            static_cast<uint64_t>(CountOption("--seed", *seedText, 0, INT64_MAX)));
    }

    // The renderer's own loop, offscreen, asked to close after the last frame.
    const std::unique_ptr<HeadlessRenderer> target = MonitorTargets(sizes);
    CheckedScene scene(std::move(inputs), check);
    // The platform gets the same clock as the scene, and it closes after `frames` frames.
    HeadlessPlatform platform = stepped ? HeadlessPlatform(*target, frames, *stepped)
                                        : HeadlessPlatform(*target, frames, monotonic);
    // Only the cursor is given here, so there is no frame pacing, unlike in bench --paced.
    RendererShell shell(platform, scene, {.Cursor = &platform});
    shell.RunRenderer();
    if (check) {
        std::printf("GL errors: %lld\n", static_cast<long long>(scene.GlErrors));
    }
    for (size_t view = 0; view < sizes.size(); ++view) {
        const std::string file = ViewFile(out, view);
        // The pixels of each view are read only after the loop has finished, so each file shows
        // the last frame.
        WritePng(file, sizes[view].Width, sizes[view].Height, target->ReadPixels(view));
        std::printf("%s\n", file.c_str());
    }
    return scene.GlErrors == 0 ? 0 : 1;
}

} // namespace tavren::tool
