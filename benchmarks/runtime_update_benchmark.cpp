// One frame of the companion runtime in its normal branch: tobble on its own on a 1920 x 1080
// desktop, with the cursor far away.
#include "runtime/runtime_sim.h"

#include <benchmark/benchmark.h>

namespace {

void RuntimeUpdate(benchmark::State& state) {
    tiko::test::ScratchDir dir;
    tiko::test::RuntimeSim sim(dir.path());
    sim.start();
    sim.runFor(1); // saved state loaded, character settled
    tiko::ui::CompanionRuntime& runtime = sim.rt();
    for (auto _ : state) {
        runtime.update(1.0 / 60.0);
    }
}
BENCHMARK(RuntimeUpdate);

} // namespace

BENCHMARK_MAIN();
