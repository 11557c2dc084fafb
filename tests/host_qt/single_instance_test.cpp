#include "host/lib/instance_lock.h"
#include "host/lib/single_instance.h"
#include "support/scratch_dir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLocalServer>
#include <QTimer>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace tiko;
using host::SingleInstance;

namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    tiko::test::ScratchDir scratch;
    const fs::path root = scratch.path();
    const fs::path folder = root / "com.tiko.mer";
};

TEST_F(SingleInstanceTest, TheLockIsHeldByOneHolderAtATime) {
    host::InstanceLock first;
    host::InstanceLock second;
    ASSERT_TRUE(first.tryAcquire(folder).value());
    EXPECT_FALSE(second.tryAcquire(folder).value());
    first.release();
    EXPECT_TRUE(second.tryAcquire(folder).value());
}

TEST_F(SingleInstanceTest, TheGuardFolderIsPrivateToTheUser) {
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms(0777));
    ASSERT_TRUE(host::ensurePrivateFolder(folder));
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A link planted in place of the folder is refused rather than followed.
    const fs::path elsewhere = root / "elsewhere";
    fs::create_directories(elsewhere);
    const fs::path planted = root / "planted";
    fs::create_directory_symlink(elsewhere, planted);
    EXPECT_FALSE(host::ensurePrivateFolder(planted));
    host::InstanceLock lock;
    EXPECT_FALSE(lock.tryAcquire(planted).ok());
}

TEST_F(SingleInstanceTest, ASecondStartHandsItsCommandLineToTheFirstAndEnds) {
    SingleInstance first(folder);
    auto outcome = first.start({"tiko-mer"}, "/home/one");
    ASSERT_TRUE(outcome.ok()) << outcome.error();
    ASSERT_EQ(outcome.value(), SingleInstance::Outcome::Primary);

    QStringList receivedArgs;
    QString receivedCwd;
    QEventLoop loop;
    QObject::connect(&first, &SingleInstance::secondStart,
                     [&](const QStringList& args, const QString& cwd) {
                         receivedArgs = args;
                         receivedCwd = cwd;
                         loop.quit();
                     });
    // The second copy blocks while it hands over, as a separate process would.
    auto second = std::async(std::launch::async, [this] {
        SingleInstance copy(folder);
        auto r = copy.start({"tiko-mer", "--from-test"}, "/home/two");
        return r.ok() ? static_cast<int>(r.value()) : -1;
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(second.get(), static_cast<int>(SingleInstance::Outcome::HandedOver));
    EXPECT_EQ(receivedArgs, (QStringList{"tiko-mer", "--from-test"}));
    EXPECT_EQ(receivedCwd, "/home/two");
}

// A first copy that is slow to reach its event loop (a busy machine) still gets the hand-over,
// and gets it once: the waiting copy keeps its one connection rather than sending again.
TEST_F(SingleInstanceTest, ASlowFirstCopyGetsTheHandOverOnce) {
    SingleInstance first(folder);
    ASSERT_EQ(first.start({}, {}).value(), SingleInstance::Outcome::Primary);
    int received = 0;
    QObject::connect(&first, &SingleInstance::secondStart, [&] { ++received; });
    auto second = std::async(std::launch::async, [this] {
        SingleInstance copy(folder);
        auto r = copy.start({}, {});
        return r.ok() ? static_cast<int>(r.value()) : -1;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    QEventLoop loop;
    QTimer::singleShot(1500, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(second.get(), static_cast<int>(SingleInstance::Outcome::HandedOver));
    EXPECT_EQ(received, 1);
}

// A copy holds the guard but never answers (stopped, or hung before or in its event loop): a
// later start gives up once the answer time is over, and can name the process that holds it.
TEST_F(SingleInstanceTest, AFirstCopyThatNeverAnswersIsGivenUpOn) {
    for (const bool listening : {true, false}) {
        SCOPED_TRACE(listening ? "listening" : "not listening yet");
        host::InstanceLock held;
        ASSERT_TRUE(held.tryAcquire(folder).value());
        // No event loop runs while the later copy waits: the server takes the connection and
        // the message, as a stopped process's would, and never replies.
        QLocalServer silent;
        if (listening) {
            QLocalServer::removeServer(QString::fromStdString((folder / "instance.sock").string()));
            ASSERT_TRUE(silent.listen(QString::fromStdString((folder / "instance.sock").string())));
        }
        QElapsedTimer waited;
        waited.start();
        SingleInstance later(folder, std::chrono::milliseconds(400));
        auto outcome = later.start({}, {});
        ASSERT_TRUE(outcome.ok()) << outcome.error();
        EXPECT_EQ(outcome.value(), SingleInstance::Outcome::Unanswered);
        EXPECT_GE(waited.elapsed(), 400);
        EXPECT_LT(waited.elapsed(), 2000);
        EXPECT_EQ(host::instanceLockHolder(folder), std::optional<std::int64_t>(::getpid()));
    }
}

TEST_F(SingleInstanceTest, AfterReleaseTheNextCopyBecomesTheFirst) {
    SingleInstance first(folder);
    ASSERT_EQ(first.start({}, {}).value(), SingleInstance::Outcome::Primary);
    first.release();
    SingleInstance next(folder);
    auto outcome = next.start({}, {});
    ASSERT_TRUE(outcome.ok()) << outcome.error();
    EXPECT_EQ(outcome.value(), SingleInstance::Outcome::Primary);
    // The released copy cannot take the guard back while the new one holds it.
    EXPECT_FALSE(first.reacquire());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
