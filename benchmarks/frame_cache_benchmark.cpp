// The frame cache over the built-in character at 1x (frames drawn at 128 px) and 2x: decoding
// one frame, one four-frame pose, and preparing the whole pack; then what a frame step pays when
// a pose that was packed comes on screen (its frames made drawable), with the worst case seen.
#include "support/manual_clock.h"
#include "support/page_log_capture.h"
#include "ui/companion/animation/clip_preparation.h"
#include "ui/shared/characters/character_loader.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using namespace tiko::ui;

// Host and loader live only for this call, so the character is returned by value. std::get throws
// if the load gave anything other than a LoadedCharacter, which ends the run before anything is
// timed.
LoadedCharacter tobble(PageLogSink& sink) {
    NoUserAvatarsHost host;
    CharacterLoader loader(host, sink);
    return std::get<LoadedCharacter>(loader.load(CharacterLoader::builtInSource("tobble")));
}

// The name must be in the manifest, since the result of find is dereferenced unchecked. Order and
// repeats are kept: a frame listed twice gives its URL twice.
std::vector<std::string> clipUrls(const LoadedCharacter& c, const std::string& name) {
    std::vector<std::string> urls;
    for (const std::string& path : c.manifest.animations.find(name)->frames) {
        urls.push_back(c.resolve(path));
    }
    return urls;
}

// Arg 1 gives 128 x 128 and Arg 2 gives 256 x 256, so the second run decodes to four times the
// pixels.
QSize decodeSize(benchmark::State& state) {
    const int side = int(128 * state.range(0));
    return QSize(side, side);
}

void DecodeOneFrame(benchmark::State& state) {
    tiko::test::PageLogCapture log;
    const LoadedCharacter c = tobble(log);
    const std::string url = clipUrls(c, "idle").front();
    PackFrameReader reader({});
    for (auto _ : state) {
        // A new cache for each pass, or every load after the first could find the frame already
        // kept. Building and destroying it therefore counts in the time.
        FrameCache cache(reader, log, decodeSize(state));
        benchmark::DoNotOptimize(cache.load(url));
    }
}
BENCHMARK(DecodeOneFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void DecodeFourFramePose(benchmark::State& state) {
    tiko::test::PageLogCapture log;
    const LoadedCharacter c = tobble(log);
    const std::vector<std::string> urls = clipUrls(c, "laugh");
    PackFrameReader reader({});
    for (auto _ : state) {
        FrameCache cache(reader, log, decodeSize(state));
        benchmark::DoNotOptimize(cache.preload(urls));
    }
}
BENCHMARK(DecodeFourFramePose)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void PrepareWholePack(benchmark::State& state) {
    tiko::test::PageLogCapture log;
    const LoadedCharacter c = tobble(log);
    PackFrameReader reader({});
    for (auto _ : state) {
        FrameCache cache(reader, log, decodeSize(state));
        benchmark::DoNotOptimize(prepareClips(c, cache, log));
    }
}
BENCHMARK(PrepareWholePack)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Every catalogue pose in turn, each one packed again before it is shown.
void ShowPackedPose(benchmark::State& state) {
    tiko::test::PageLogCapture log;
    const LoadedCharacter c = tobble(log);
    PackFrameReader reader({});
    tiko::ManualClock clock;
    // The cache gets the manual clock, so its time moves only where the loop advances it, however
    // long the run takes.
    FrameCache cache(reader, log, decodeSize(state), &clock);
    const ClipSet clips = prepareClips(c, cache, log);
    std::vector<std::string> poses;
    for (const AnimationClip& clip : clips) {
        // Only the first frame stands for each four-frame clip, so a timed step shows one frame,
        // not the whole pose.
        if (clip.frames.size() == 4) {
            poses.push_back(clip.frames.front());
        }
    }
    const std::string idle = clipUrls(c, "idle").front();
    std::size_t next = 0;
    double worstUs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Time moves before idle is shown, so that call finds the previous pose a minute old. Both
        // steps stay outside the timed part.
        clock.advance(60'000);
        cache.show({idle});
        // With three poses the order is 0, 1, 2, 0. The list must not be empty, as the remainder
        // would divide by zero.
        const std::string& pose = poses[next++ % poses.size()];
        state.ResumeTiming();
        // Timed by hand as well, because the framework averages over iterations and would hide a
        // single slow step.
        const auto start = std::chrono::steady_clock::now();
        cache.show({pose});
        const std::chrono::duration<double, std::micro> took =
            std::chrono::steady_clock::now() - start;
        worstUs = std::max(worstUs, took.count());
        benchmark::DoNotOptimize(cache.get(pose));
    }
    state.counters["worst_us"] = worstUs;
    // Both sizes are read after the loop, with the last pose still the one shown.
    state.counters["drawable_kB"] = double(cache.drawableBytes()) / 1024;
    state.counters["packed_kB"] = double(cache.packedBytes()) / 1024;
}
BENCHMARK(ShowPackedPose)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
