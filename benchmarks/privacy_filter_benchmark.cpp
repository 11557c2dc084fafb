// The privacy filter as the companion's poll calls it, once per poll: a typical browser title,
// and a long terminal title full of the shapes the sanitiser rewrites (numbers, keys, paths,
// prompts), with and without sharing titles.
#include "host/activity/foreground_window.h"
#include "host/activity/privacy/privacy_filter.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using tiko::activity::applyPrivacyFilter;
using tiko::activity::makeForegroundWindow;

std::string longTitle() {
    std::string title;
    while (title.size() < 4000) {
        title += "alice@laptop:/home/alice/src mysql -u root -pS3cret shop 4111 1111 1111 1111 "
                 "DE89 3704 0044 0532 0130 00 Balance: $1,234.56 Tq3ZrV8wXk2mNp7LsB4yHd "
                 "Na\u00EFve caf\u00E9 \u65E5\u672C\u8A9E ";
    }
    return title;
}

void runFilter(benchmark::State& state, const std::string& path, const std::string& title) {
    const auto window = makeForegroundWindow(path, title);
    const bool share = state.range(0) != 0;
    const std::vector<std::string> blocklist = {"slack", "report", "app:/usr/bin/other"};
    for (auto _ : state) {
        benchmark::DoNotOptimize(applyPrivacyFilter(window, share, blocklist));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(title.size()));
}

void BM_TypicalTitle(benchmark::State& state) {
    runFilter(state, "/usr/bin/firefox", "Pull request #482 \u00B7 tiko/mer - Mozilla Firefox");
}
void BM_LongTitle(benchmark::State& state) {
    runFilter(state, "/usr/bin/xterm", longTitle());
}

} // namespace

BENCHMARK(BM_TypicalTitle)->Arg(0)->Arg(1);
BENCHMARK(BM_LongTitle)->Arg(0)->Arg(1);
BENCHMARK_MAIN();
