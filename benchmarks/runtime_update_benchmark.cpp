// One frame of the companion runtime in its normal branch: tobble on its own on a 1920 x 1080
// desktop, with the cursor far away; and the same with a partner visiting (a visit that ends is
// followed by the next invitation).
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

void RuntimeUpdateDuoVisit(benchmark::State& state) {
    tiko::test::ScratchDir dir;
    tiko::test::RuntimeSim sim(dir.path());
    sim.storeSettings({{"duo", {{"enabled", true}, {"partnerCharacterId", "user:buddy"}}}});
    sim.start();
    sim.runFor(1);
    tiko::ui::CompanionRuntime& runtime = sim.rt();
    auto invite = [&] {
        (void)sim.bus.emit(tiko::events::kDuoInviteNow, tiko::settings::Json::object());
        sim.settle();
    };
    invite();
    for (auto _ : state) {
        if (!runtime.duo().active()) {
            state.PauseTiming();
            invite();
            state.ResumeTiming();
        }
        runtime.update(1.0 / 60.0);
    }
    if (!runtime.duo().active()) {
        state.SkipWithError("no visit ran");
    }
}
BENCHMARK(RuntimeUpdateDuoVisit);

} // namespace

BENCHMARK_MAIN();
