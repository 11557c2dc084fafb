#include "host/activity/get_active_window.h"
#include "host/activity/get_fullscreen_display.h"
#include "host/platform/linux/desktop_entry.h"
#include "host/platform/linux/x11/x11_foreground_probe.h"
#include "support/display_rect_print.h"
#include "support/scratch_dir.h"
#include "support/x11_displays.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace tiko::platform::x11 {
namespace {

namespace fs = std::filesystem;

using Environment = std::vector<std::pair<std::string, std::string>>;

// Starts a program with DISPLAY and `env` set; `displayFd`, when given, becomes the child's fd 3.
pid_t spawn(const std::vector<std::string>& argv, const std::string& display, int displayFd = -1,
            const Environment& env = {}) {
    // The child never returns from this function. The parent gets the child's pid, or -1 when fork
    // fails, which stop() ignores.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The duplicate stays open across exec. If the pipe end already is fd 3, dup2 changes
        // nothing and it stays open too, as pipe() sets no close-on-exec flag.
        if (displayFd >= 0) {
            ::dup2(displayFd, 3);
        }
        const int devnull = ::open("/dev/null", O_RDWR);
        ::dup2(devnull, 1);
        ::dup2(devnull, 2);
        // An empty display leaves the inherited DISPLAY as it is; the X server itself is started
        // this way, before its number is known.
        if (!display.empty())
            ::setenv("DISPLAY", display.c_str(), 1);
        // Applied after DISPLAY, so an entry of that name in `env` would win.
        for (const auto& [name, value] : env)
            ::setenv(name.c_str(), value.c_str(), 1);
        // The pointers borrow from `argv`, which lives in the child's own copy of the memory until
        // exec replaces it.
        std::vector<char*> args;
        for (const auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        // execvp reads up to this null pointer and returns only on failure. _exit then ends the
        // child with 127, without running the parent's exit handlers or flushing its copied stdio
        // buffers a second time.
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    return pid;
}

// Runs a program to its end; its exit status.
int run(const std::vector<std::string>& argv, const std::string& display) {
    const pid_t pid = spawn(argv, display);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A program ended by a signal gives -1, and one that could not be started gives the 127 from
    // spawn(), so neither passes for success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Ends a child and collects it. The check on the pid matters: kill(-1) would signal every process
// the user may signal, and -1 is what the pid fields hold before anything was started.
void stop(pid_t pid) {
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    // Waiting leaves no zombie behind and makes sure the process is gone before the caller stops
    // the next one.
    int status = 0;
    ::waitpid(pid, &status, 0);
}

// Polls `condition` about every 50 ms and returns as soon as it holds. The condition runs at least
// once, even with a limit of zero, and may have side effects that callers rely on, such as storing
// what it read.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // One last look catches a change that came during the final sleep.
    return condition();
}

// An Xvfb server on a free display with openbox managing it; every process ended by its id.
class X11Session : public ::testing::Test {
protected:
    // A failed assertion here skips the test body, but TearDown still runs, so it must cope with a
    // session that was only partly started.
    void SetUp() override {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        // The parent has to close its own copy of the write end after this. Otherwise the read
        // loop would never see the end of the pipe if the server died without writing a number.
        xvfb_ = spawn({TIKO_XVFB_ON_FREE_DISPLAY, "-screen", "0", "800x600x24", "-nolisten", "tcp"},
                      "", fds[1]);
        ::close(fds[1]);
        std::string number;
        char c;
        // Reads byte by byte up to the newline: "99\n" gives the number "99" and the display
        // ":99". If the pipe closes first, the number can stay empty and the assertion below
        // reports it.
        while (::read(fds[0], &c, 1) == 1 && c != '\n')
            number.push_back(c);
        ::close(fds[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start";
        display_ = ":" + number;
        wm_ = spawn({"openbox"}, display_);
        // xcb_connect returns an object even when it fails, so the error has to be asked for, and
        // the object is still released in TearDown.
        conn_ = xcb_connect(display_.c_str(), nullptr);
        ASSERT_EQ(xcb_connection_has_error(conn_), 0);
        root_ = xcb_setup_roots_iterator(xcb_get_setup(conn_)).data->root;
        // Clients mapped before the window manager runs are not focused by it.
        ASSERT_TRUE(waitFor([&] { return hasProperty(root_, "_NET_SUPPORTING_WM_CHECK"); },
                            std::chrono::seconds(10)))
            << "openbox did not start";
    }

    // Asks for the property without deleting it and looks only at its type: the server answers
    // with type None when the property is not set. A null reply, as for a window that is gone,
    // counts as absent.
    bool hasProperty(xcb_window_t w, const char* name) {
        auto* p = xcb_get_property_reply(
            conn_, xcb_get_property(conn_, 0, w, atom(name), XCB_ATOM_ANY, 0, 1), nullptr);
        const bool present = p && p->type != XCB_ATOM_NONE;
        std::free(p);
        return present;
    }

    // True if the window's _NET_WM_STATE list, read up to 32 atoms, contains `state`. A missing
    // property or one of another type comes back with no value and so contains nothing.
    bool hasState(xcb_window_t w, const char* state) {
        auto* p = xcb_get_property_reply(
            conn_, xcb_get_property(conn_, 0, w, atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 32),
            nullptr);
        bool found = false;
        if (p) {
            const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(p));
            // The length is in bytes and an atom takes four, so two states arrive as 8 bytes and
            // give a count of 2.
            const int count = xcb_get_property_value_length(p) / 4;
            found = std::find(atoms, atoms + count, atom(state)) != atoms + count;
        }
        std::free(p);
        return found;
    }

    // Maps a window and waits until the window manager has taken it on. Openbox announces
    // itself before it handles map requests, so a window mapped in that moment is mapped again.
    bool mapManaged(xcb_window_t w) {
        // Up to ten tries of about a second each. The frame extents on the window are taken as the
        // sign that openbox manages it.
        for (int attempt = 0; attempt < 10; ++attempt) {
            xcb_map_window(conn_, w);
            xcb_flush(conn_);
            if (waitFor([&] { return hasProperty(w, "_NET_FRAME_EXTENTS"); },
                        std::chrono::seconds(1)))
                return true;
            // Mapping a window that is already mapped does nothing, so it has to be unmapped for
            // the next try to send a new map request.
            xcb_unmap_window(conn_, w);
        }
        return false;
    }

    // Clients go first, the latest started before the earlier ones, then the test's own
    // connection, the window manager and last the server they all depend on. Fields that were
    // never set are skipped.
    void TearDown() override {
        for (auto it = clients_.rbegin(); it != clients_.rend(); ++it)
            stop(*it);
        if (conn_)
            xcb_disconnect(conn_);
        stop(wm_);
        stop(xvfb_);
    }

    // Remembers the pid so that TearDown ends the program; tests need not stop it themselves.
    pid_t startClient(const std::vector<std::string>& argv, const Environment& env = {}) {
        clients_.push_back(spawn(argv, display_, -1, env));
        return clients_.back();
    }

    // Creates the atom if the server does not know the name yet, so a valid name never gives None.
    // Each call is a round trip and needs a working connection.
    xcb_atom_t atom(const char* name) {
        auto* reply = xcb_intern_atom_reply(
            conn_, xcb_intern_atom(conn_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t a = reply->atom;
        std::free(reply);
        return a;
    }

    // Replaces the whole property. `count` is in units of `format` bits, not bytes: one window id
    // is format 32 and count 1, a text is format 8 and its length in bytes. The flush sends the
    // request but does not wait until the server has handled it.
    void setProperty(xcb_window_t w, const char* name, xcb_atom_t type, std::uint8_t format,
                     const void* data, std::uint32_t count) {
        xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, w, atom(name), type, format, count, data);
        xcb_flush(conn_);
    }

    // Writes the root property that a window manager normally keeps, without moving the input
    // focus. The round trip makes sure that a probe created afterwards finds the new value.
    void setActive(xcb_window_t w) {
        setProperty(root_, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW, 32, &w, 1);
        xcb_aux_sync();
    }
    // The server handles the requests of one connection in order, so once the reply to this query
    // is back, those sent before it have been carried out.
    void xcb_aux_sync() {
        std::free(xcb_get_input_focus_reply(conn_, xcb_get_input_focus(conn_), nullptr));
    }

    // A window whose WM_NAME is `name`, or with `prefix`, begins with it.
    xcb_window_t findWindow(const std::string& name, bool prefix = false) {
        xcb_window_t found = XCB_WINDOW_NONE;
        auto* tree = xcb_query_tree_reply(conn_, xcb_query_tree(conn_, root_), nullptr);
        if (!tree)
            return found;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        std::vector<xcb_window_t> queue(children, children + xcb_query_tree_children_length(tree));
        std::free(tree);
        while (!queue.empty() && found == XCB_WINDOW_NONE) {
            const xcb_window_t w = queue.back();
            queue.pop_back();
            auto* p = xcb_get_property_reply(
                conn_, xcb_get_property(conn_, 0, w, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 256),
                nullptr);
            if (p) {
                const std::string value(static_cast<const char*>(xcb_get_property_value(p)),
                                        static_cast<std::size_t>(xcb_get_property_value_length(p)));
                if (prefix ? value.starts_with(name) : value == name)
                    found = w;
            }
            std::free(p);
            auto* sub = xcb_query_tree_reply(conn_, xcb_query_tree(conn_, w), nullptr);
            if (sub) {
                const xcb_window_t* c = xcb_query_tree_children(sub);
                queue.insert(queue.end(), c, c + xcb_query_tree_children_length(sub));
                std::free(sub);
            }
        }
        return found;
    }

    std::string display_;
    // For both pids, -1 means not started.
    pid_t xvfb_ = -1;
    pid_t wm_ = -1;
    // In the order they were started, which TearDown reverses.
    std::vector<pid_t> clients_;
    // Carries the test's own requests. The probe is given the display name instead of this
    // connection.
    xcb_connection_t* conn_ = nullptr;
    xcb_window_t root_ = XCB_WINDOW_NONE;
};

// The probe's record once the window manager has made a window of `executable` active.
std::optional<activity::ForegroundWindow> activeWindowOf(X11ForegroundProbe& probe,
                                                         const std::string& executable,
                                                         std::chrono::seconds limit) {
    // Filled anew by each poll. waitFor() succeeds right after a matching read, so the record
    // returned is the one that matched.
    std::optional<activity::ForegroundWindow> window;
    const auto isActive = [&] {
        window = probe.read();
        return window && window->executableName == executable;
    };
    // On a timeout `window` may still hold the record of another program, which must not be handed
    // out.
    return waitFor(isActive, limit) ? window : std::nullopt;
}

// The entries the Debian packages install, without the user's own folder.
const DesktopLookup kSystemEntries{{"/usr/share/applications"}, {"/usr/bin", "/usr/games"}};

// Gives the form the probe is expected to report: links resolved and letters in lower case. The
// file must exist, or canonical() throws. The cast is needed because tolower is undefined for
// negative char values.
std::string lowerCanonical(const char* program) {
    std::string p = fs::canonical(program).string();
    for (char& c : p)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return p;
}

TEST_F(X11Session, ReportsTheFocusedXtermWithItsTitle) {
    const pid_t xterm = startClient({"xterm", "-T", "  tiko   probe test  "});
    X11ForegroundProbe probe(display_, kSystemEntries);
    const auto window = activeWindowOf(probe, "xterm", std::chrono::seconds(10));
    ASSERT_TRUE(window) << "openbox never made the xterm active";
    EXPECT_EQ(window->imagePath, lowerCanonical("/usr/bin/xterm"));
    EXPECT_EQ(window->appId, window->imagePath);   // its entry starts /usr/bin/xterm itself
    EXPECT_EQ(window->displayName, "XTerm");       // the entry's Name
    EXPECT_EQ(window->title, "tiko   probe test"); // WM_NAME only; trimmed, not collapsed
    EXPECT_FALSE(window->ownProcess);

    // The probe keeps the three inner spaces of the title, while the command's answer reduces them
    // to one.
    EXPECT_EQ(activity::get_active_window(probe, true, {}).dump(),
              R"({"status":"ok","appId":")" + lowerCanonical("/usr/bin/xterm") +
                  R"(","appName":"XTerm","processName":"xterm","title":"tiko probe test"})");
    // The term is in the title alone, and in lower case, so the match must ignore case and look at
    // the title even though this call does not ask for it.
    EXPECT_EQ(activity::get_active_window(probe, false, {"PROBE"}).dump(),
              R"({"status":"blocked","reason":"user-excluded"})");
    (void)xterm;
}

// A browser's profile and caches go to a folder of the test's own, which outlives the
// processes: fixture members go after TearDown has stopped them.
class X11SessionWithScratch : public X11Session {
protected:
    test::ScratchDir scratch_;
};

std::string chromiumEntryName() {
    // Reads the name from the installed entry, so the test does not depend on how the package
    // words it. An unreadable file or an entry without a Name gives an empty text, which the test
    // reports.
    std::ifstream file("/usr/share/applications/chromium.desktop");
    const std::string text((std::istreambuf_iterator<char>(file)), {});
    return xdg::desktopEntryValue(text, "Name").value_or("");
}

// Chromium starts through a shell script, so its window's executable is not the one its entry
// names; the window is matched to the entry by its WM_CLASS, and the exclusion the user picks
// from the catalogue blocks it.
TEST_F(X11SessionWithScratch, ChromiumIsKnownByItsDesktopEntry) {
    // The ozone switch makes Chromium open its window through X11, where the probe can see it. The
    // profile switch and the folders in the environment keep it away from the real user's files.
    startClient({"chromium", "--no-sandbox", "--no-first-run", "--no-default-browser-check",
                 "--disable-gpu", "--disable-extensions", "--disable-sync",
                 "--disable-background-networking", "--password-store=basic",
                 "--ozone-platform=x11", "--user-data-dir=" + (scratch_ / "profile").string(),
                 "--window-size=400,300", "about:blank"},
                {{"HOME", scratch_.path().string()},
                 {"XDG_CONFIG_HOME", (scratch_ / "config").string()},
                 {"XDG_CACHE_HOME", (scratch_ / "cache").string()}});

    const std::string entryName = chromiumEntryName();
    ASSERT_FALSE(entryName.empty()) << "chromium's desktop entry is missing";
    std::string catalogueId;
    // If several entries share the name, the last one read is kept, and the check below fails when
    // that is not Chromium's own.
    for (const auto& app : readDesktopApplications(userDesktopLookup())) {
        if (app.displayName == entryName)
            catalogueId = app.id;
    }
    EXPECT_EQ(catalogueId, "applications/chromium.desktop");

    X11ForegroundProbe probe(display_);
    const auto window = activeWindowOf(probe, "chromium", std::chrono::seconds(60));
    ASSERT_TRUE(window) << "openbox never made a chromium window active";
    EXPECT_EQ(window->appId, catalogueId);
    EXPECT_NE(window->imagePath, "/usr/bin/chromium"); // the script's program, not the script
    EXPECT_EQ(window->displayName, entryName);

    // value() with a default turns a missing field into an empty text, so a blocked or unavailable
    // answer fails with its JSON printed instead of throwing.
    const auto shown = activity::get_active_window(probe, false, {});
    EXPECT_EQ(shown.value("appId", ""), catalogueId) << shown.dump();
    EXPECT_EQ(shown.value("appName", ""), entryName) << shown.dump();
    // The first entry matches nothing here; the block has to come from the second, "app:" followed
    // by the catalogue id.
    EXPECT_EQ(activity::get_active_window(probe, false, {"Slack", "app:" + catalogueId}).dump(),
              R"({"status":"blocked","reason":"user-excluded"})");
}

// xterm sets a title that is not plain ASCII as COMPOUND_TEXT in WM_NAME only: its letters
// arrive decoded, with none of the encoding's escape bytes.
TEST_F(X11Session, AnXtermTitleInCompoundTextIsDecoded) {
    const std::string title = "Caf\u00e9 \u0141\u00f3d\u017a \u20ac";
    startClient({"xterm", "-T", title}, {{"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}});
    xcb_window_t w = XCB_WINDOW_NONE;
    ASSERT_TRUE(waitFor([&] { return (w = findWindow("Caf", true)) != XCB_WINDOW_NONE; },
                        std::chrono::seconds(10)))
        << "the xterm did not open";
    auto* p = xcb_get_property_reply(
        conn_, xcb_get_property(conn_, 0, w, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 256), nullptr);
    ASSERT_TRUE(p);
    const xcb_atom_t type = p->type;
    std::free(p);
    ASSERT_EQ(type, atom("COMPOUND_TEXT")) << "xterm no longer sets such a title this way";
    EXPECT_FALSE(hasProperty(w, "_NET_WM_NAME"));

    X11ForegroundProbe probe(display_, kSystemEntries);
    const auto window = activeWindowOf(probe, "xterm", std::chrono::seconds(10));
    ASSERT_TRUE(window) << "openbox never made the xterm active";
    EXPECT_EQ(window->title, title);
}

// A prompt is known by its executable (a copy of xterm under a prompt's name) or, when the
// executable is some other program's (a symbolic link resolves to xterm), by its WM_CLASS.
TEST_F(X11SessionWithScratch, RenamedPromptsAreBlockedByExecutableAndClass) {
    const fs::path copy = scratch_ / "pinentry-gtk-2";
    fs::copy_file("/usr/bin/xterm", copy);
    fs::permissions(copy, fs::perms::owner_all);
    const fs::path link = scratch_ / "ssh-askpass";
    fs::create_symlink("/usr/bin/xterm", link);

    X11ForegroundProbe probe(display_, kSystemEntries);
    startClient({copy.string(), "-T", "Passphrase"});
    const auto byCopy = activeWindowOf(probe, "pinentry-gtk-2", std::chrono::seconds(10));
    ASSERT_TRUE(byCopy) << "openbox never made the copy active";
    EXPECT_EQ(activity::get_active_window(probe, true, {}).dump(),
              R"({"status":"blocked","reason":"built-in"})");

    startClient({link.string(), "-T", "OpenSSH"});
    const auto byLink = activeWindowOf(probe, "xterm", std::chrono::seconds(10));
    ASSERT_TRUE(byLink) << "openbox never made the link's window active";
    EXPECT_EQ(byLink->classInstance, "ssh-askpass");
    EXPECT_EQ(byLink->className, "XTerm");
    EXPECT_EQ(activity::get_active_window(probe, true, {}).dump(),
              R"({"status":"blocked","reason":"built-in"})");
}

TEST_F(X11Session, WindowWithoutProcessIdIsUnavailable) {
    startClient({"xeyes"});
    xcb_window_t eyes = XCB_WINDOW_NONE;
    // The lambda keeps the id it found as well as testing it, since `eyes` is needed afterwards.
    ASSERT_TRUE(waitFor([&] { return (eyes = findWindow("xeyes")) != XCB_WINDOW_NONE; },
                        std::chrono::seconds(10)));
    setActive(eyes); // xeyes takes no focus and sets no _NET_WM_PID
    X11ForegroundProbe probe(display_);
    EXPECT_FALSE(probe.read());
    EXPECT_EQ(activity::get_active_window(probe, true, {}).dump(), R"({"status":"unavailable"})");
    // The property now exists but names no window, which the same probe must also read as nothing.
    const xcb_window_t none = XCB_WINDOW_NONE;
    setActive(none);
    EXPECT_FALSE(probe.read());
}

TEST_F(X11Session, OwnWindowsAreAlwaysBlocked) {
    const xcb_window_t w = xcb_generate_id(conn_);
    xcb_create_window(conn_, XCB_COPY_FROM_PARENT, w, root_, 0, 0, 100, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    // The pid of this very process is what makes the window count as the companion's own.
    const std::uint32_t pid = static_cast<std::uint32_t>(::getpid());
    setProperty(w, "_NET_WM_PID", XCB_ATOM_CARDINAL, 32, &pid, 1);
    // The title holds 15 characters but 18 bytes in UTF-8, and the property below is counted in
    // bytes.
    const std::string title = "Caf\u00e9 \u2713 settings";
    setProperty(w, "_NET_WM_NAME", atom("UTF8_STRING"), 8, title.data(),
                static_cast<std::uint32_t>(title.size()));
    setProperty(w, "WM_NAME", XCB_ATOM_STRING, 8, "fallback", 8);
    xcb_map_window(conn_, w);
    setActive(w);

    X11ForegroundProbe probe(display_);
    const auto window = probe.read();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->ownProcess);
    EXPECT_EQ(window->title, title); // _NET_WM_NAME wins over WM_NAME
    // No exclusions are passed, so the block can only come from the window being our own.
    EXPECT_EQ(activity::get_active_window(probe, true, {}).dump(),
              R"({"status":"blocked","reason":"built-in"})");
}

TEST_F(X11Session, AnXtermFillsTheScreenOnlyWhileFullScreen) {
    const activity::DisplayRect screen{0, 0, 800, 600};
    startClient({"xterm", "-T", "tiko full screen"});
    X11ForegroundProbe probe(display_);
    ASSERT_TRUE(waitFor(
        [&] {
            const auto window = probe.read();
            return window && window->executableName == "xterm";
        },
        std::chrono::seconds(10)))
        << "openbox never made the xterm active";
    EXPECT_EQ(activity::get_fullscreen_display(probe).dump(), R"({"fullscreen":false})");

    // wmctrl only asks the window manager for the change, so each call is followed by polling. A
    // failed assertion in here leaves the lambda, not the test.
    const auto wmctrl = [&](const char* change) {
        ASSERT_EQ(run({"wmctrl", "-r", "tiko full screen", "-b", change}, display_), 0) << change;
    };
    wmctrl("add,fullscreen");
    EXPECT_TRUE(
        waitFor([&] { return probe.fullscreenDisplay() == screen; }, std::chrono::seconds(5)));
    EXPECT_EQ(activity::get_fullscreen_display(probe).dump(),
              R"({"fullscreen":true,"display":{"x":0,"y":0,"width":800,"height":600}})");

    wmctrl("remove,fullscreen");
    EXPECT_TRUE(waitFor([&] { return !probe.fullscreenDisplay(); }, std::chrono::seconds(5)));

    // Without a panel a maximized frame covers the screen, and is still a window like any other.
    wmctrl("add,maximized_vert,maximized_horz");
    const xcb_window_t xterm = findWindow("tiko full screen");
    // Without this wait the next check could pass merely because the window was not maximized yet.
    ASSERT_TRUE(waitFor([&] { return hasState(xterm, "_NET_WM_STATE_MAXIMIZED_HORZ"); },
                        std::chrono::seconds(5)));
    EXPECT_EQ(probe.fullscreenDisplay(), std::nullopt);
}

TEST_F(X11Session, ABorderlessWindowTheSizeOfTheScreenFillsItUnlessItIsOurs) {
    const xcb_window_t w = xcb_generate_id(conn_);
    xcb_create_window(conn_, XCB_COPY_FROM_PARENT, w, root_, 0, 0, 800, 600, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    // As a borderless game asks: no decorations, this very place and size.
    const std::uint32_t noDecorations[5] = {2, 0, 0, 0, 0};
    setProperty(w, "_MOTIF_WM_HINTS", atom("_MOTIF_WM_HINTS"), 32, noDecorations, 5);
    // Slots 1 to 4 are x, y, width and height. The place stays at 0,0, and the flags present it as
    // the user's choice, so that the window manager keeps it instead of placing the window itself.
    std::uint32_t sizeHints[18] = {};
    sizeHints[0] = 1 | 2; // USPosition | USSize
    sizeHints[3] = 800;
    sizeHints[4] = 600;
    setProperty(w, "WM_NORMAL_HINTS", XCB_ATOM_WM_SIZE_HINTS, 32, sizeHints, 18);
    ASSERT_TRUE(mapManaged(w)) << "openbox never managed the window";
    // Set by hand, so the test does not depend on whether openbox gives the new window the focus.
    setActive(w);

    X11ForegroundProbe probe(display_);
    const activity::DisplayRect screen{0, 0, 800, 600};
    EXPECT_TRUE(
        waitFor([&] { return probe.fullscreenDisplay() == screen; }, std::chrono::seconds(5)));
    EXPECT_FALSE(probe.read()) << "without a process id the program is unknown, yet it counts";

    const std::uint32_t pid = static_cast<std::uint32_t>(::getpid());
    setProperty(w, "_NET_WM_PID", XCB_ATOM_CARDINAL, 32, &pid, 1);
    // setProperty() only flushes; the probe reads the pid as another client, so the server must
    // have stored it first.
    xcb_aux_sync();
    EXPECT_EQ(probe.fullscreenDisplay(), std::nullopt) << "the companion's own windows never count";
}

TEST_F(X11Session, TheDesktopIsNeverAFullScreenWindow) {
    // A file manager's desktop: the size of the screen, and active after a click on an icon.
    const xcb_window_t w = xcb_generate_id(conn_);
    xcb_create_window(conn_, XCB_COPY_FROM_PARENT, w, root_, 0, 0, 800, 600, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t desktop = atom("_NET_WM_WINDOW_TYPE_DESKTOP");
    // Set before mapping, because a window manager reads the type when it takes the window on.
    setProperty(w, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM, 32, &desktop, 1);
    ASSERT_TRUE(mapManaged(w)) << "openbox never managed the window";
    setActive(w);
    X11ForegroundProbe probe(display_);
    // The window is active and covers all 800 by 600 pixels, so its type alone has to rule it out.
    EXPECT_EQ(probe.fullscreenDisplay(), std::nullopt);
}

TEST(X11Probe, NoServerMeansNoWindow) {
    // If a server did answer on this display, the checks below would prove nothing.
    ASSERT_FALSE(test::displayWithoutServerIsTaken()) << test::displayWithoutServer();
    X11ForegroundProbe probe(test::displayWithoutServer());
    EXPECT_FALSE(probe.read());
    EXPECT_FALSE(probe.fullscreenDisplay());
    // The same answer as for a window without a process id: the caller is not told which of the
    // two it was.
    EXPECT_EQ(activity::get_active_window(probe, true, {}).dump(), R"({"status":"unavailable"})");
}

} // namespace
} // namespace tiko::platform::x11
