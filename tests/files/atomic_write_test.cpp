// Whole-file writes that fail part-way leave the old file and nothing else; the folder is
// flushed only once the new file has its name.

#include "base/atomic_file.h"
#include "host/ai/keys/linux_secret_protector.h"
#include "host/avatars/avatar_store.h"
#include "support/avatar_fixtures.h"
#include "support/recording_logger.h"
#include "support/scratch_dir.h"

#include <csignal>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tiko {
namespace {

namespace fs = std::filesystem;
using test::ScratchDir;

// Reads the raw bytes; a file that cannot be opened gives an empty string.
std::string contentsOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Every entry of the folder, hidden ones included.
std::vector<std::string> entriesOf(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) {
        names.push_back(e.path().filename().string());
    }
    // The directory iterator promises no order, so the names are sorted to make them comparable.
    std::sort(names.begin(), names.end());
    return names;
}

// Runs `prepare` and then the write in a child process, so that limits and a changed user stay
// there. Gives the write's error, or "" when it succeeded.
std::string writeInChild(const std::function<void()>& prepare, const fs::path& target,
                         const std::string& bytes) {
    // The pipe carries the error text back, while the child's exit code tells only whether that
    // text was sent in full.
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        prepare();
        const Status written = writeFileAtomically(target, bytes);
        const std::string error = written ? "" : written.error();
        const bool sent =
            write(fds[1], error.data(), error.size()) == static_cast<ssize_t>(error.size());
        // _exit ends the child at once, so it neither goes on with the remaining tests nor runs
        // the destructors and exit handlers copied from the test process.
        _exit(sent ? 0 : 1);
    }
    // The parent's copy of the write end must be closed before reading; otherwise read() would
    // never see the end of the data and the loop would hang.
    close(fds[1]);
    std::string error;
    char buffer[256];
    // Reads until the child closes its end, and only then waits for it, so a child blocked on a
    // full pipe cannot leave both processes waiting for each other.
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) {
        error.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Code 1 means that the error text was not sent in full, and code 2 that the child could not
    // change its user.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    return error;
}

void limitFileSize(rlim_t bytes) {
    // Beyond the limit the write fails with EFBIG instead of the process being killed.
    std::signal(SIGXFSZ, SIG_IGN);
    // Sets the soft and the hard limit alike. This holds for the rest of the process, which is why
    // it is called only in the child.
    const rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
}

// Root writes anywhere: a user without rights stands in for a folder the program may not write.
void becomeNobodyIfRoot() {
    // The group has to change first, because a process that has given up root may no longer set
    // it. A test run by an ordinary user skips both calls, as the folder's permissions already
    // bind it.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
        _exit(2);
    }
}

TEST(AtomicWrite, AWriteThatFailsPartWayKeepsTheOldFileAndLeavesNoTemporaryFile) {
    // At 262144 bytes this is far above the 4096 byte limit used below, so that write is cut off
    // after it has begun.
    const std::string big(256 * 1024, 'n');
    struct Case {
        const char* what;
        std::string target;                                 // relative to the scratch folder
        std::function<void(const fs::path& scratch)> setUp; // in the test process
        std::function<void()> inChild;                      // before the write
    };
    const std::vector<Case> cases = {
        {"the file size limit is reached half-way", "data/ai-usage.json", [](const fs::path&) {},
         [] { limitFileSize(4096); }},
        {"the file size limit is reached at the first byte", "data/ai-usage.json",
         [](const fs::path&) {}, [] { limitFileSize(0); }},
        {"the folder may not be written", "data/ai-usage.json",
         [](const fs::path& s) { fs::permissions(s / "data", fs::perms(0555)); },
         becomeNobodyIfRoot},
        {"a file stands where the folder should be", "data/old/ai-usage.json",
         [](const fs::path&) {}, [] {}},
        {"a folder stands where the file should be", "data/old", [](const fs::path&) {}, [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir scratch;
        fs::create_directories(scratch / "data");
        std::ofstream(scratch / "data" / "ai-usage.json") << R"({"date":"2024-05-01","count":3})";
        std::ofstream(scratch / "data" / "old") << "in the way";
        // The last case needs a folder under the target's own name, so the plain file made above
        // gives way to a folder that is not empty.
        if (c.target == "data/old") {
            fs::remove(scratch / "data" / "old");
            fs::create_directories(scratch / "data" / "old" / "inside");
        }
        c.setUp(scratch.path());
        // Taken after setUp, so that changes made by the case itself do not count as damage. Mode
        // 0555 still allows the folder to be listed and its files to be read.
        const auto before = test::treeOf(scratch.path());
        const auto namesBefore = entriesOf(scratch / "data");

        const std::string error = writeInChild(c.inChild, scratch / c.target, big);

        // Gives the write permission back, since an ordinary user cannot remove entries from a
        // 0555 folder.
        fs::permissions(scratch / "data", fs::perms(0755));
        EXPECT_NE(error, "");
        EXPECT_EQ(test::treeOf(scratch.path()), before);
        // Comparing the names as well makes a temporary file that stayed behind show up as an
        // extra entry.
        EXPECT_EQ(entriesOf(scratch / "data"), namesBefore);
    }
}

// Records each flush of a folder with what the folder held at that moment.
struct FolderFlushes {
    struct Flush {
        fs::path folder;
        std::vector<std::string> entries;
    };
    std::vector<Flush> flushes;
    Status answer;

    FolderSync sync() {
        // The function keeps a pointer to this recorder, so the recorder must stay in place and
        // outlive whatever holds the function.
        return [this](const fs::path& folder) {
            flushes.push_back({folder, entriesOf(folder)});
            return answer;
        };
    }
};

TEST(AtomicWrite, TheFolderIsFlushedOnceTheNewFileHasItsName) {
    ScratchDir scratch;
    std::ofstream(scratch / "ai-secrets.json") << "old";
    FolderFlushes recorder;

    ASSERT_TRUE(writeFileAtomically(scratch / "ai-secrets.json", "new", recorder.sync()));

    ASSERT_EQ(recorder.flushes.size(), 1u);
    EXPECT_EQ(recorder.flushes[0].folder, scratch.path());
    // The final name is the sole entry at the time of the flush, so the rename had already
    // happened and no temporary name was left.
    EXPECT_EQ(recorder.flushes[0].entries, std::vector<std::string>{"ai-secrets.json"});
    EXPECT_EQ(contentsOf(scratch / "ai-secrets.json"), "new");

    // A failed flush comes after the rename: the caller gets an error, yet the file already holds
    // the new text.
    recorder.answer = Status::failure("Input/output error");
    const Status failed =
        writeFileAtomically(scratch / "ai-secrets.json", "newer", recorder.sync());
    EXPECT_EQ(failed.error(), "Could not flush the folder: Input/output error");
    EXPECT_EQ(contentsOf(scratch / "ai-secrets.json"), "newer");

    // The real flush accepts an existing folder and reports failure for a missing path or a plain
    // file.
    EXPECT_TRUE(syncFolder(scratch.path()));
    EXPECT_FALSE(syncFolder(scratch / "missing"));
    EXPECT_FALSE(syncFolder(scratch / "ai-secrets.json"));
}

TEST(AtomicWrite, AnAvatarSwapFlushesEachFolderItChanged) {
    ScratchDir scratch;
    FolderFlushes recorder;
    // The recorder is declared before `disk`, so it is destroyed later and the function held there
    // never points to a dead object.
    avatars::DiskAvatarFiles disk(recorder.sync());
    test::RecordingLogger log;
    avatars::AvatarStore store(scratch.path(), disk, log);
    const avatars::AvatarImage idle{"idle", "png", test::base64(test::pngHeader(8, 8))};
    ASSERT_TRUE(store.saveUserAvatar("kid", R"({"v":1})", {idle}));
    // The first save only puts an avatar in place; dropping its flushes leaves those of the
    // replacement.
    recorder.flushes.clear();

    ASSERT_TRUE(store.saveUserAvatar("kid", R"({"v":2})", {idle}));

    const fs::path avatars = scratch / "avatars";
    std::vector<std::pair<fs::path, std::vector<std::string>>> seen;
    for (const auto& f : recorder.flushes) {
        seen.emplace_back(f.folder, f.entries);
    }
    // The new files are flushed one by one in the incoming folder. The avatars folder is flushed
    // once when the old avatar has moved aside, and again when the incoming folder has become
    // `kid`. The old copy still exists at that last flush, so there is a complete avatar on disk
    // at each step.
    const std::vector<std::pair<fs::path, std::vector<std::string>>> expected = {
        {avatars / ".kid.incoming", {"idle.png"}},
        {avatars / ".kid.incoming", {"character.json", "idle.png"}},
        {avatars, {".kid.incoming", ".kid.old"}},
        {avatars, {".kid.old", "kid"}},
    };
    EXPECT_EQ(seen, expected);
}

TEST(KeyFile, ALeftOverTemporaryFileOfTheSameProcessIdDoesNotStopTheKeyBeingMade) {
    ScratchDir scratch;
    ai::LinuxSecretProtector protector(scratch.path(), false);
    // Builds the name from the key file's path and this process's id, as if an earlier process
    // with the same id had stopped while writing.
    const fs::path leftOver =
        protector.keyFile().string() + "." + std::to_string(getpid()) + ".tmp";
    std::ofstream(leftOver) << "half a ke";

    const auto sealed = protector.protect("sk-secret");

    ASSERT_TRUE(sealed) << sealed.error();
    // A second protector on the same folder has to take the key from disk, which shows that the
    // stored key is the one that sealed the text.
    EXPECT_EQ(ai::LinuxSecretProtector(scratch.path(), false).unprotect(sealed.value()),
              "sk-secret");
    // The left-over file is gone too; only the finished key file remains.
    EXPECT_EQ(entriesOf(scratch.path()), std::vector<std::string>{"ai-key-store.key"});
}

} // namespace
} // namespace tiko
