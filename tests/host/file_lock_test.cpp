/*
 * Checks that a file lock shuts out holders in this process and in others, and that waiting for it
 * is bounded by the given patience. The lock lives as long as its FileLock object, so the tests
 * release it by ending that object's life.
 */
#include "base/file_lock.h"
#include "support/scratch_dir.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <optional>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using tiko::FileLock;
namespace fs = std::filesystem;

// Whether a separate process gets the lock at once.
bool childGetsLock(const fs::path& file) {
    const pid_t child = ::fork();
    if (child == 0) {
        // Tries once without waiting and passes the answer back as the exit code.
        _exit(FileLock::acquire(file, 0ms) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(FileLock, ExcludesEveryOtherHolderUntilReleased) {
    tiko::test::ScratchDir dir;
    const fs::path file = dir / "usage.lock";
    auto held = FileLock::acquire(file, 0ms);
    ASSERT_TRUE(held) << held.error();

    // Another holder in this process waits its patience out, then gives up.
    const auto started = std::chrono::steady_clock::now();
    const auto second = FileLock::acquire(file, 100ms);
    EXPECT_GE(std::chrono::steady_clock::now() - started, 100ms);
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error(), "the lock is held elsewhere");
    EXPECT_FALSE(childGetsLock(file));

    { const FileLock released = std::move(held.value()); }
    // The lock was moved into the inner block and released at its end, so `held` no longer keeps
    // it although it still exists.
    EXPECT_TRUE(childGetsLock(file));
    EXPECT_TRUE(FileLock::acquire(file, 0ms));
    EXPECT_TRUE(fs::exists(file)); // left in place for the next holder
}

TEST(FileLock, WaitsForAHolderThatLetsGoAndFailsOnAFileItCannotOpen) {
    tiko::test::ScratchDir dir;
    const fs::path file = dir / "usage.lock";
    // An optional lets the other thread end the lock's life with reset().
    std::optional<FileLock> held(FileLock::acquire(file, 0ms).value());
    std::thread letGo([&held] {
        std::this_thread::sleep_for(150ms);
        held.reset();
    });
    const auto started = std::chrono::steady_clock::now();
    const auto waited = FileLock::acquire(file, 10s);
    const auto took = std::chrono::steady_clock::now() - started;
    letGo.join();
    EXPECT_TRUE(waited) << waited.error();
    // The clock starts after the thread does, so the bound stays below its 150 ms sleep; the upper
    // bound shows that the full 10 seconds were not waited out.
    EXPECT_GE(took, 100ms);
    EXPECT_LT(took, 5s);

    const auto underAFile = FileLock::acquire(file / "inner.lock", 0ms);
    ASSERT_FALSE(underAFile);
    EXPECT_EQ(underAFile.error(), std::error_code(ENOTDIR, std::system_category()).message());
}

} // namespace
