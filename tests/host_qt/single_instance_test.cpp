#include "host/lib/instance_lock.h"
#include "host/lib/single_instance.h"
#include "support/scratch_dir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace tiko;
using host::SingleInstance;

namespace {

sockaddr_un addressOf(const fs::path& file) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, file.c_str(), sizeof address.sun_path - 1);
    return address;
}

// A socket bound at `file` that takes connections into its queue and never accepts them, as a
// stopped or hung copy's would.
int bindSilently(const fs::path& file) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = addressOf(file);
    ::unlink(file.c_str());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 8) != 0) {
        ADD_FAILURE() << "could not listen at " << file << ": " << std::strerror(errno);
    }
    return fd;
}

// A peer that does not follow the hand-over; it gives up on its own after 5 s either way.
int connectRaw(const fs::path& file) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const timeval limit{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    const sockaddr_un address = addressOf(file);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ADD_FAILURE() << "could not connect to " << file << ": " << std::strerror(errno);
    }
    return fd;
}

void sendRaw(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const auto n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return; // refused before the end: the missing answer tells
        }
        sent += static_cast<std::size_t>(n);
    }
}

struct Answer {
    std::string bytes;
    bool closed = false; // the first copy ended the connection (not our own time limit)
};

Answer readToEnd(int fd) {
    Answer answer;
    char buffer[256];
    for (;;) {
        const auto n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            answer.bytes.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        answer.closed = n == 0 || errno == ECONNRESET;
        ::close(fd);
        return answer;
    }
}

// Runs the first copy's event loop until the other side, on its own thread, is done.
template <typename T>
T serveUntilDone(std::future<T>& done) {
    QElapsedTimer waited;
    waited.start();
    while (done.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready &&
           waited.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return done.get();
}

int handOverFrom(const fs::path& folder, const QStringList& arguments) {
    SingleInstance copy(folder);
    auto r = copy.start(arguments, "/home/later");
    return r.ok() ? static_cast<int>(r.value()) : -1;
}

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
        const int silent = listening ? bindSilently(folder / "instance.sock") : -1;
        QElapsedTimer waited;
        waited.start();
        SingleInstance later(folder, std::chrono::milliseconds(400));
        auto outcome = later.start({}, {});
        ASSERT_TRUE(outcome.ok()) << outcome.error();
        EXPECT_EQ(outcome.value(), SingleInstance::Outcome::Unanswered);
        EXPECT_GE(waited.elapsed(), 400);
        EXPECT_LT(waited.elapsed(), 2000);
        EXPECT_EQ(host::instanceLockHolder(folder), std::optional<std::int64_t>(::getpid()));
        if (silent >= 0) {
            ::close(silent);
        }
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

// A peer that connects and says nothing (hung, stopped, or not this program) neither holds up
// the first copy nor keeps its connection past the answer time.
TEST_F(SingleInstanceTest, APeerThatSaysNothingIsDroppedAfterTheAnswerTime) {
    SingleInstance first(folder, std::chrono::milliseconds(300));
    ASSERT_EQ(first.start({}, {}).value(), SingleInstance::Outcome::Primary);
    QStringList received;
    QObject::connect(&first, &SingleInstance::secondStart,
                     [&](const QStringList& args) { received = args; });
    QElapsedTimer connected;
    connected.start();
    const int silent = connectRaw(folder / "instance.sock");
    auto dropped = std::async(std::launch::async, [silent, &connected] {
        const Answer answer = readToEnd(silent);
        return std::make_pair(answer, connected.elapsed());
    });

    auto second = std::async(std::launch::async, [this] { return handOverFrom(folder, {"b"}); });
    EXPECT_EQ(serveUntilDone(second), static_cast<int>(SingleInstance::Outcome::HandedOver));
    EXPECT_EQ(received, QStringList{"b"});

    const auto [answer, after] = serveUntilDone(dropped);
    EXPECT_TRUE(answer.closed);
    EXPECT_EQ(answer.bytes, "");
    EXPECT_GE(after, 250);
    EXPECT_LT(after, 3000);
}

// The first copy takes a line of at most 64 KiB with its newline, and refuses anything longer
// without an answer, whether the newline comes or not.
TEST_F(SingleInstanceTest, AMessageOverTheLimitIsRefused) {
    SingleInstance first(folder);
    ASSERT_EQ(first.start({}, {}).value(), SingleInstance::Outcome::Primary);
    const auto limit = static_cast<std::size_t>(host::kMaxHandOverBytes);
    const std::string head = R"({"args":[")";
    const std::string tail = R"("],"cwd":"/w"})";
    struct Row {
        std::size_t bytes;
        bool newline;
        bool taken;
    };
    for (const Row row : {Row{limit, true, true}, Row{limit + 1, true, false},
                          Row{limit + 1, false, false}, Row{4 * limit, true, false}}) {
        SCOPED_TRACE(std::to_string(row.bytes) + (row.newline ? " with" : " without") +
                     " a newline");
        const std::size_t fill = row.bytes - head.size() - tail.size() - (row.newline ? 1 : 0);
        const std::string message =
            head + std::string(fill, 'x') + tail + (row.newline ? "\n" : "");
        ASSERT_EQ(message.size(), row.bytes);
        QStringList received;
        const auto connection = QObject::connect(&first, &SingleInstance::secondStart,
                                                 [&](const QStringList& args) { received = args; });
        auto answer = std::async(std::launch::async, [this, &message] {
            const int peer = connectRaw(folder / "instance.sock");
            sendRaw(peer, message);
            return readToEnd(peer);
        });
        const Answer got = serveUntilDone(answer);
        QObject::disconnect(connection);
        EXPECT_TRUE(got.closed);
        EXPECT_EQ(got.bytes, row.taken ? "ok\n" : "");
        EXPECT_EQ(received.size() == 1 && received.front().size() == static_cast<qsizetype>(fill),
                  row.taken);
    }
}

// A peer that leaves before the answer costs the first copy nothing: it goes on taking
// hand-overs (and is not ended by writing to a closed connection).
TEST_F(SingleInstanceTest, APeerThatLeavesEarlyDoesNotHarmTheFirstCopy) {
    SingleInstance first(folder);
    ASSERT_EQ(first.start({}, {}).value(), SingleInstance::Outcome::Primary);
    std::vector<QStringList> received;
    QObject::connect(&first, &SingleInstance::secondStart,
                     [&](const QStringList& args) { received.push_back(args); });
    struct Row {
        const char* sent;
        bool handedOver;
    };
    for (const Row row :
         {Row{"", false}, Row{R"({"args":["half)", false}, Row{"{\"args\":[\"whole\"]}\n", true}}) {
        SCOPED_TRACE(row.sent);
        received.clear();
        auto left = std::async(std::launch::async, [this, &row] {
            const int peer = connectRaw(folder / "instance.sock");
            sendRaw(peer, row.sent);
            ::close(peer);
            return 0;
        });
        serveUntilDone(left);
        // Long enough for the first copy to see the peer go.
        QEventLoop settle;
        QTimer::singleShot(200, &settle, &QEventLoop::quit);
        settle.exec();
        EXPECT_EQ(received, row.handedOver ? std::vector<QStringList>{{"whole"}}
                                           : std::vector<QStringList>{});

        received.clear();
        auto later =
            std::async(std::launch::async, [this] { return handOverFrom(folder, {"next"}); });
        EXPECT_EQ(serveUntilDone(later), static_cast<int>(SingleInstance::Outcome::HandedOver));
        EXPECT_EQ(received, std::vector<QStringList>{{"next"}});
    }
}

// Only the user can connect to the first copy, whatever the umask it was started with; the
// socket goes with the guard.
TEST_F(SingleInstanceTest, TheSocketIsTheUsersOnly) {
    const mode_t before = ::umask(0);
    SingleInstance first(folder);
    const auto outcome = first.start({}, {});
    ::umask(before);
    ASSERT_EQ(outcome.value(), SingleInstance::Outcome::Primary);
    struct stat st {};
    ASSERT_EQ(::lstat((folder / "instance.sock").c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    first.release();
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "instance.sock")));
}

// A copy that was killed leaves its socket file behind. Only the copy that takes the lock may
// replace it; one that finds the lock held leaves it alone.
TEST_F(SingleInstanceTest, AStaleSocketIsReplacedOnlyUnderTheLock) {
    const fs::path socket = folder / "instance.sock";
    host::InstanceLock killed;
    ASSERT_TRUE(killed.tryAcquire(folder).value());
    ::close(bindSilently(socket));
    struct stat stale {};
    ASSERT_EQ(::lstat(socket.c_str(), &stale), 0);

    SingleInstance beside(folder, std::chrono::milliseconds(300));
    EXPECT_EQ(beside.start({}, {}).value(), SingleInstance::Outcome::Unanswered);
    struct stat st {};
    ASSERT_EQ(::lstat(socket.c_str(), &st), 0);
    EXPECT_EQ(st.st_ino, stale.st_ino);

    killed.release();
    SingleInstance next(folder);
    ASSERT_EQ(next.start({}, {}).value(), SingleInstance::Outcome::Primary);
    QStringList received;
    QObject::connect(&next, &SingleInstance::secondStart,
                     [&](const QStringList& args) { received = args; });
    auto later = std::async(std::launch::async, [this] { return handOverFrom(folder, {"c"}); });
    EXPECT_EQ(serveUntilDone(later), static_cast<int>(SingleInstance::Outcome::HandedOver));
    EXPECT_EQ(received, QStringList{"c"});
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
