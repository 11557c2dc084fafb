#pragma once

// A writer process killed with SIGKILL at a moment the test picks, for tests of what a crash
// leaves on disk. POSIX only.

#include <chrono>
#include <csignal>
#include <cstdint>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tiko::test {

// Called by the writer after each finished round.
inline void reportRoundDone(int doneFd, std::int64_t round) {
    if (write(doneFd, &round, sizeof round) != static_cast<ssize_t>(sizeof round)) {
        _exit(5);
    }
}

struct KilledWriter {
    std::int64_t lastDone; // the last round reported, or `none`
    std::string error;     // how the writer ended when it was not killed
};

// Forks `writer`, which gets the descriptor to report rounds on and must never return, and
// kills it after `runFor`.
inline KilledWriter killWriterAfter(std::chrono::microseconds runFor, std::int64_t none,
                                    const std::function<void(int doneFd)>& writer) {
    int fds[2];
    if (pipe(fds) != 0) {
        return {none, "no pipe"};
    }
    const pid_t child = fork();
    if (child < 0) {
        return {none, "no fork"};
    }
    if (child == 0) {
        close(fds[0]);
        writer(fds[1]);
        _exit(6);
    }
    close(fds[1]);
    std::this_thread::sleep_for(runFor);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    KilledWriter out{none, {}};
    if (!WIFSIGNALED(status)) {
        out.error = "writer stopped by itself: " + std::to_string(WEXITSTATUS(status));
    }
    for (std::int64_t n; read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n);) {
        out.lastDone = n;
    }
    close(fds[0]);
    return out;
}

} // namespace tiko::test
