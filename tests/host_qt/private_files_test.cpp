// Under Debian's default umask (022) every folder the program makes is 0700 and every file it
// writes 0600, through the real writers; and a data folder an older version left 755/644 is
// closed to others at start, without touching the folders around it or what a link points to.
#include "base/private_files.h"
#include "host/ai/keys/key_store.h"
#include "host/ai/keys/linux_secret_protector.h"
#include "host/ai/usage/daily_usage.h"
#include "host/avatars/avatar_commands.h"
#include "host/lib/app_paths.h"
#include "host/logging/log_file.h"
#include "host/migration/legacy_carry_over.h"
#include "host/platform/linux/xdg_autostart.h"
#include "support/avatar_fixtures.h"
#include "support/manual_clock.h"
#include "support/manual_task_runner.h"
#include "support/page_log_capture.h"
#include "support/scratch_dir.h"
#include "ui/shared/database/companion_database.h"
#include "ui/shared/settings/settings_repository.h"

#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tiko {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Sets the process umask for the life of the object.
class Umask {
public:
    explicit Umask(mode_t mask)
        : before_(::umask(mask)) {}
    ~Umask() { ::umask(before_); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t before_;
};

mode_t modeOf(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 0777;
}

// One line for every entry under `root` (itself included) whose mode is not what a private
// entry of its kind has; empty when all are private.
std::string openEntriesUnder(const fs::path& root) {
    std::string open;
    auto check = [&open](const fs::path& p) {
        struct stat st {};
        ::lstat(p.c_str(), &st);
        if (S_ISLNK(st.st_mode)) {
            return;
        }
        const mode_t want = S_ISDIR(st.st_mode) ? 0700 : 0600;
        if ((st.st_mode & 0777) != want) {
            char octal[8];
            std::snprintf(octal, sizeof octal, "%03o", unsigned(st.st_mode & 0777));
            open += p.string() + " is " + octal + "\n";
        }
    };
    check(root);
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        check(e.path());
    }
    return open;
}

void writeWithMode(const fs::path& file, mode_t mode) {
    std::ofstream(file) << "old";
    fs::permissions(file, fs::perms(mode), fs::perm_options::replace);
}

void makeFolderWithMode(const fs::path& folder, mode_t mode) {
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms(mode), fs::perm_options::replace);
}

host::AppPaths pathsUnder(const fs::path& home) {
    host::AppPaths paths;
    paths.appData = home / "share" / "com.tiko.mer";
    paths.localData = home / "state" / "com.tiko.mer";
    paths.logFile = paths.localData / "logs" / "tiko-mer.log";
    paths.instanceDir = paths.localData / "instance";
    paths.configHome = home / "config";
    return paths;
}

void avatarCommand(const fs::path& dir, const std::string& name, const Json& args) {
    test::ManualTaskRunner tasks;
    host::CommandDispatcher dispatcher{tasks};
    avatars::registerAvatarCommands(dispatcher, {dir, nullptr});
    dispatcher.invoke(name, args, [&name](host::CommandResult r) {
        EXPECT_TRUE(r.ok()) << name << ": " << r.error();
    });
    tasks.drain();
}

TEST(PrivateFiles, EverythingTheProgramWritesIsOwnerOnlyWhateverTheUmask) {
    Umask debianDefault(022);
    test::ScratchDir scratch;
    // Nothing of it exists yet: every folder in it is one the program makes.
    const fs::path home = scratch / "home";
    const host::AppPaths paths = pathsUnder(home);
    ASSERT_TRUE(host::makeAppFoldersPrivate(paths));

    ManualClock clock;
    log::FileLogger logger(paths.logFile, clock);
    ASSERT_TRUE(logger.open());
    logger.info("test", "a line");

    // The settings go into the database, which is still open while its WAL and shared memory
    // files are looked at.
    test::PageLogCapture capture;
    ui::PageLogger pageLog("DB", capture);
    auto db = db::openCompanionDatabase(paths.appData, pageLog);
    ASSERT_TRUE(db) << db.error();
    std::shared_ptr<db::Database> shared = std::move(db).value();
    settings::AppSettings changed;
    changed.general.soundEnabled = false;
    ASSERT_TRUE(settings::SettingsRepository(shared, capture).saveSettings(changed));

    ai::DailyUsage usage(paths.appData);
    ASSERT_EQ(usage.reserve("2024-05-01", 0).outcome,
              ai::DailyUsage::Reservation::Outcome::Granted);
    ai::LinuxSecretProtector protector(paths.localData, false);
    ASSERT_TRUE(ai::KeyStore(paths.appData, protector).save(ai::AiProviderId::Groq, "gsk-key"));

    const std::string picture = test::base64(test::pngHeader(8, 8));
    avatarCommand(paths.appData, "save_user_avatar",
                  {{"id", "kid"},
                   {"manifest", "{}"},
                   {"images", {{{"slot", "idle"}, {"extension", "png"}, {"data", picture}}}}});
    avatarCommand(paths.appData, "save_avatar_poses",
                  {{"avatarId", "user:kid"},
                   {"packId", "p"},
                   {"manifestPatch", "{}"},
                   {"images", {{{"slot", "sit-01"}, {"extension", "png"}, {"data", picture}}}}});

    platform::xdg::XdgAutostartLaunchAtLogin autostart(paths.configHome, "/usr/bin/tiko");
    ASSERT_TRUE(autostart.enable());

    for (const char* written :
         {"share/com.tiko.mer/companion.db", "share/com.tiko.mer/ai-usage.json",
          "share/com.tiko.mer/ai-secrets.json", "share/com.tiko.mer/avatars/kid/idle.png",
          "share/com.tiko.mer/avatars/kid/poses/p", "state/com.tiko.mer/logs/tiko-mer.log",
          "config/autostart"}) {
        EXPECT_TRUE(fs::exists(home / written)) << written << " was not written";
    }
    EXPECT_EQ(openEntriesUnder(home), "");
}

TEST(PrivateFiles, StartClosesWhatAnOlderVersionLeftOpen) {
    Umask debianDefault(022);
    test::ScratchDir home;
    const host::AppPaths paths = pathsUnder(home.path());
    makeFolderWithMode(home / "share", 0755);
    for (const fs::path& folder :
         {paths.appData / "avatars" / "kid", paths.logFile.parent_path(), paths.instanceDir}) {
        makeFolderWithMode(folder, 0755);
    }
    for (const fs::path& file :
         {paths.database(), fs::path(paths.database()) += "-wal", paths.logFile,
          paths.appData / "ai-usage.json", paths.appData / "avatars" / "kid" / "idle.png"}) {
        writeWithMode(file, 0644);
    }
    // Folders are walked without following links: a link to something that is not ours stays
    // as it is, and so does its target.
    writeWithMode(home / "elsewhere", 0644);
    fs::create_symlink(home / "elsewhere", paths.appData / "link");
    // Owner bits stay as they were: a file its owner made read-only is not made writable.
    writeWithMode(paths.appData / "read-only", 0444);

    ASSERT_TRUE(host::makeAppFoldersPrivate(paths));

    EXPECT_EQ(modeOf(paths.appData / "read-only"), 0400u);
    fs::remove(paths.appData / "read-only");
    EXPECT_EQ(openEntriesUnder(paths.appData), "");
    EXPECT_EQ(openEntriesUnder(paths.localData), "");
    EXPECT_EQ(modeOf(home / "share"), 0755u) << "a parent folder is the desktop's";
    EXPECT_EQ(modeOf(home / "elsewhere"), 0644u);
}

// The writers close files they reopen or copy, not only the ones they create: the log goes on in
// the file an older version made, SQLite's files follow the database's mode, and a file carried
// over from the earlier program's folder does not keep its open mode.
TEST(PrivateFiles, ReopenedFilesAreClosedToOthers) {
    Umask debianDefault(022);
    test::ScratchDir scratch;
    const fs::path dir = scratch / "data";
    makeFolderWithMode(dir, 0700);
    writeWithMode(dir / "old.log", 0644);
    ManualClock clock;
    log::FileLogger logger(dir / "old.log", clock);
    ASSERT_TRUE(logger.open());
    EXPECT_EQ(modeOf(dir / "old.log"), 0600u);

    test::PageLogCapture capture;
    ui::PageLogger pageLog("DB", capture);
    ASSERT_TRUE(db::openCompanionDatabase(dir, pageLog));
    fs::permissions(dir / "companion.db", fs::perms(0644), fs::perm_options::replace);
    auto reopened = db::openCompanionDatabase(dir, pageLog);
    ASSERT_TRUE(reopened) << reopened.error();
    std::shared_ptr<db::Database> shared = std::move(reopened).value();
    ASSERT_TRUE(settings::SettingsRepository(shared, capture).saveSettings({}));

    makeFolderWithMode(scratch / "earlier", 0755);
    writeWithMode(scratch / "earlier" / "character.json", 0644);
    host::migration::CarryOverFiles carryOver;
    ASSERT_TRUE(carryOver.copyFile(scratch / "earlier" / "character.json", dir / "carried.json"));
    EXPECT_EQ(openEntriesUnder(dir), "");
}

// Whether another process sees a write lock on the first byte of `file`.
bool othersSeeALockOn(const fs::path& file) {
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
        struct flock probe {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        probe.l_len = 1;
        const bool held = fd >= 0 && ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
        ::_exit(held ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Making the database private must leave the locks of a connection already open in this process
// alone: closing any descriptor of a file drops every POSIX lock the process holds on it, and
// SQLite's connections lock the database that way. The lock here stands in for theirs, on a
// byte SQLite never locks itself.
TEST(PrivateFiles, OpeningTheDatabaseAgainKeepsTheLocksThisProcessHolds) {
    test::ScratchDir scratch;
    const fs::path file = scratch / "companion.db";
    test::PageLogCapture capture;
    ui::PageLogger pageLog("DB", capture);
    auto first = db::openCompanionDatabase(scratch.path(), pageLog);
    ASSERT_TRUE(first) << first.error();
    fs::permissions(file, fs::perms(0644), fs::perm_options::replace);

    const int held = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_len = 1;
    ASSERT_EQ(::fcntl(held, F_SETLK, &lock), 0);
    ASSERT_TRUE(othersSeeALockOn(file));

    auto second = db::openCompanionDatabase(scratch.path(), pageLog);
    ASSERT_TRUE(second) << second.error();
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_TRUE(othersSeeALockOn(file)) << "the second open dropped the lock";
    ::close(held);
}

} // namespace
} // namespace tiko
