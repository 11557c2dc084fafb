#include "host/platform/linux/x11/x11_input_idle.h"
#include "support/x11_displays.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// A private X server for the test, ended by its own id.
class PrivateXServer {
public:
    PrivateXServer() {
        int fds[2];
        if (::pipe(fds) != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            // The server reports its display on descriptor 3, which may be the read end here.
            ::close(fds[0]);
            if (fds[1] != 3) {
                ::dup2(fds[1], 3);
                ::close(fds[1]);
            }
            ::execl("/bin/sh", "sh", TIKO_XVFB_ON_FREE_DISPLAY, "-screen", "0", "640x480x24",
                    "-nolisten", "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        char c;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') {
            number_.push_back(c);
        }
        ::close(fds[0]);
    }
    ~PrivateXServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    std::string display() const { return number_.empty() ? "" : ":" + number_; }

private:
    pid_t pid_ = -1;
    std::string number_;
};

int run(const std::string& command) {
    return std::system(command.c_str());
}

TEST(X11InputIdle, CountsFromTheLastKeyPressOrPointerMove) {
    PrivateXServer server;
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    tiko::platform::x11::X11InputIdle idle(server.display());

    std::this_thread::sleep_for(1200ms);
    const auto before = idle.millisecondsSinceLastInput();
    ASSERT_TRUE(before.has_value());
    EXPECT_GE(*before, 1000);

    // A key press alone, with the pointer untouched, counts as input.
    ASSERT_EQ(run("DISPLAY=" + server.display() + " xdotool key shift"), 0);
    const auto afterKey = idle.millisecondsSinceLastInput();
    ASSERT_TRUE(afterKey.has_value());
    EXPECT_LT(*afterKey, 500);

    std::this_thread::sleep_for(600ms);
    ASSERT_EQ(run("DISPLAY=" + server.display() + " xdotool mousemove 10 10"), 0);
    EXPECT_LT(*idle.millisecondsSinceLastInput(), 500);
}

TEST(X11InputIdle, WithoutAnXServerItCannotTell) {
    ASSERT_FALSE(tiko::test::displayWithoutServerIsTaken()) << tiko::test::displayWithoutServer();
    tiko::platform::x11::X11InputIdle idle(tiko::test::displayWithoutServer());
    EXPECT_FALSE(idle.millisecondsSinceLastInput().has_value());
}

} // namespace
