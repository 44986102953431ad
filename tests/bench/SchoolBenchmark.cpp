// One step of the school with the scene's fish: all kin, random start in the 1000 x 1000 area.
// Run by hand: build/default/bin/bench_school. Around 32 fish the scan through neighbour cells
// starts to pay against the scan of the whole school, which is why the school uses it from there.
#include "Boids/Boid.h"
#include "Boids/SceneConstants.h"

#include <benchmark/benchmark.h>

namespace {

void SchoolUpdate(benchmark::State& state) {
    tavren::TFlock school(1, 1000, 1000, std::make_unique<tavren::MersenneRandom>(20261211));
    for (int64_t fish = 0; fish < state.range(0); ++fish) {
        school.AddBoid(tavren::SceneFish);
    }
    // Let the school gather first, as it does on screen.
    for (int step = 0; step < 50; ++step) {
        school.Update();
    }
    for (auto _ : state) {
        school.Update();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(SchoolUpdate)
    ->Arg(16)
    ->Arg(32)
    ->Arg(41)
    ->Arg(64)
    ->Arg(101)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
