// Posing and drawing times of the real models: bench_model, run by hand.
#include "Boids/ExtOpenGL.h"
#include "Boids/Model.h"
#include "Boids/platform/egl/HeadlessRenderer.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace tavren {
namespace {

// A real model by its file name, or one of our own models by its path under assets/.
std::string RealModel(const char* name) {
    // A name beginning with "models/" is joined to the assets folder as it stands, so
    // "models/Tavren.pp1" becomes TAVREN_ASSETS/models/Tavren.pp1; any other name is looked up in
    // the ms3d_ascii folder of the real data.
    if (std::string(name).starts_with("models/")) {
        return (std::filesystem::path(TAVREN_ASSETS) / name).string();
    }
    return (std::filesystem::path(TAVREN_REALDATA) / "ms3d_ascii" / name).string();
}

// The texture callback does nothing with the name it is given.
void IgnoreTextures(const std::string&, TextureName&) {}

void Advance(benchmark::State& state, const char* file) {
    // The model is loaded once outside the loop, so only the posing is timed.
    TModel model(ModelTexturing::SingleTexture, IgnoreTextures);
    model.LoadFromFile(RealModel(file));
    for (auto _ : state) {
        model.Advance(0.4f);
        // Keeps the posed frame observable, so the compiler cannot drop the work.
        benchmark::DoNotOptimize(model.CurrentFrame);
    }
}

void Draw(benchmark::State& state, const char* file) {
    HeadlessRenderer renderer(256, 256);
    TModel model(ModelTexturing::SingleTexture, IgnoreTextures);
    model.LoadFromFile(RealModel(file));
    glMatrixMode(GL_PROJECTION);
    // A fixed box, ±100 across and ±200 deep, the same for every model.
    glOrtho(-100, 100, -100, 100, -200, 200);
    glMatrixMode(GL_MODELVIEW);
    const GlCapabilities gl = FindGlCapabilities(HeadlessRenderer::GlProcedures());
    for (auto _ : state) {
        model.Draw(gl);
        // Waits until the drawing has finished, so the time covers rendering and not just queuing.
        glFinish();
    }
}

void Load(benchmark::State& state, const char* file) {
    for (auto _ : state) {
        // Built afresh each iteration: the time covers construction and loading from an empty
        // model.
        TModel model(ModelTexturing::SingleTexture, IgnoreTextures);
        benchmark::DoNotOptimize(model.LoadFromFile(RealModel(file)));
    }
}

BENCHMARK_CAPTURE(Advance, cannon_largest, "scorched3d_cannon.txt");
BENCHMARK_CAPTURE(Advance, bird_17_bones, "scorched3d_bird.txt");
BENCHMARK_CAPTURE(Advance, seagull_7_bones, "scorched3d_seagull.txt");
BENCHMARK_CAPTURE(Draw, cannon_largest, "scorched3d_cannon.txt");
BENCHMARK_CAPTURE(Draw, bird_17_bones, "scorched3d_bird.txt");
BENCHMARK_CAPTURE(Load, cannon_largest, "scorched3d_cannon.txt");
BENCHMARK_CAPTURE(Advance, fish, "models/Tavren.pp1");
BENCHMARK_CAPTURE(Draw, fish, "models/Tavren.pp1");
BENCHMARK_CAPTURE(Draw, sea_floor, "models/Tavren.pp2");

} // namespace
} // namespace tavren

BENCHMARK_MAIN();
