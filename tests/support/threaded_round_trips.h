#pragma once

#include "host/ai/keys/secret_protector.h"

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tiko::test {

inline std::string threadKey(int i) {
    return "sk-thread-" + std::to_string(i);
}

// The key threadKey(N) of each of `threads` threads that protect and unprotect at the same
// time, as each got it back; nothing where a step failed.
inline std::vector<std::optional<std::string>> threadedRoundTrips(ai::SecretProtector& protector,
                                                                  int threads) {
    std::vector<std::optional<std::string>> roundTrips(static_cast<std::size_t>(threads));
    std::vector<std::thread> running;
    for (int i = 0; i < threads; ++i) {
        running.emplace_back([&protector, &roundTrips, i] {
            if (const auto sealed = protector.protect(threadKey(i))) {
                roundTrips[static_cast<std::size_t>(i)] = protector.unprotect(sealed.value());
            }
        });
    }
    for (auto& t : running) {
        t.join();
    }
    return roundTrips;
}

} // namespace tiko::test
