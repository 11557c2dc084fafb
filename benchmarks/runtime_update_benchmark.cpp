// One frame of the companion runtime in its normal branch: tobble on its own on a 1920 x 1080
// desktop, with the cursor far away; and the same with a partner visiting (a visit that ends is
// followed by the next invitation). Then ten minutes of tobble roaming and posing on its own,
// with the view's frame cache over the real frames at 1x and 2x: every display refresh timed as
// a whole (timers, the frame step, and the frames of a clip that comes on screen made
// drawable), with the worst of them, and the worst of those in which a new clip started.
#include "runtime/runtime_sim.h"
#include "support/manual_clock.h"
#include "ui/companion/animation/clip_preparation.h"

#include <benchmark/benchmark.h>
#include <chrono>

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

void RuntimeStepsWithFrames(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    tiko::test::ScratchDir dir;
    tiko::test::RuntimeSim sim(dir.path());
    sim.storeSettings({{"character", {{"autonomousBehavior", true}}},
                       {"behavior", {{"roamMode", "always"}, {"sleepWhenIdle", false}}}});
    // The view's own cache: the real pictures, decoded at the size they are drawn.
    tiko::ui::PackFrameReader reader({});
    tiko::ManualClock cacheClock;
    const int side = int(128 * state.range(0));
    tiko::ui::FrameCache cache(reader, sim.log, QSize(side, side), &cacheClock);
    tiko::ui::NoUserAvatarsHost host;
    tiko::ui::CharacterLoader loader(host, sim.log);
    (void)tiko::ui::prepareClips(std::get<tiko::ui::LoadedCharacter>(loader.load(
                                     tiko::ui::CharacterLoader::builtInSource("tobble"))),
                                 cache, sim.log);
    sim.start();
    auto unsubscribe = sim.rt().subscribeScene([&](const tiko::ui::CompanionScene& scene) {
        cacheClock.set(sim.nowMs());
        cache.show({scene.main ? scene.main->frameUrl : std::string()});
    });
    double worstUs = 0;
    double worstClipStartUs = 0;
    std::size_t clipStarts = 0;
    std::size_t steps = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10 * 60 * 60; ++i) {
            const std::size_t clipsBefore = sim.clips.size();
            const auto start = Clock::now();
            sim.frame();
            const double us =
                std::chrono::duration<double, std::micro>(Clock::now() - start).count();
            worstUs = std::max(worstUs, us);
            if (sim.clips.size() != clipsBefore) {
                ++clipStarts;
                worstClipStartUs = std::max(worstClipStartUs, us);
            }
            ++steps;
        }
    }
    unsubscribe();
    state.counters["steps"] = double(steps);
    state.counters["clip_starts"] = double(clipStarts);
    state.counters["worst_step_us"] = worstUs;
    state.counters["worst_clip_start_us"] = worstClipStartUs;
    state.counters["drawable_kB"] = double(cache.drawableBytes()) / 1024;
}
BENCHMARK(RuntimeStepsWithFrames)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
