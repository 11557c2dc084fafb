// One read of the foreground probe as the companion polls it, with a window of this process
// active: the X round trips, then the match against the desktop entries. Arg 0 reads the user's
// own desktop folders; any other arg reads that many generated entries. Run on an X display, for
// example under xvfb-run. The entry lookup is also measured on its own, read afresh and cached.
#include "host/platform/linux/x11/x11_foreground_probe.h"
#include "support/scratch_dir.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

namespace fs = std::filesystem;
using tiko::platform::x11::DesktopLookup;
using tiko::platform::x11::X11ForegroundProbe;

// A mapped window of this process, made the active one; no entry names its class.
class ActiveWindow {
public:
    ActiveWindow()
        : conn_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(conn_))
            return;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(conn_)).data->root;
        const xcb_window_t w = xcb_generate_id(conn_);
        xcb_create_window(conn_, XCB_COPY_FROM_PARENT, w, root, 0, 0, 50, 50, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        const auto pid = static_cast<std::uint32_t>(::getpid());
        set(w, "_NET_WM_PID", XCB_ATOM_CARDINAL, 32, &pid, 1);
        set(w, "WM_CLASS", XCB_ATOM_STRING, 8, "bench\0Bench", 12);
        set(w, "WM_NAME", XCB_ATOM_STRING, 8, "benchmark", 9);
        xcb_map_window(conn_, w);
        set(root, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW, 32, &w, 1);
        std::free(xcb_get_input_focus_reply(conn_, xcb_get_input_focus(conn_), nullptr));
        ok_ = true;
    }
    ~ActiveWindow() { xcb_disconnect(conn_); }
    ActiveWindow(const ActiveWindow&) = delete;
    ActiveWindow& operator=(const ActiveWindow&) = delete;
    bool ok() const { return ok_; }

private:
    void set(xcb_window_t w, const char* name, xcb_atom_t type, std::uint8_t format,
             const void* data, std::uint32_t count) {
        auto* reply = xcb_intern_atom_reply(
            conn_, xcb_intern_atom(conn_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr);
        xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, w, reply->atom, type, format, count,
                            data);
        std::free(reply);
    }

    xcb_connection_t* conn_;
    bool ok_ = false;
};

// `count` shown entries, each starting its own installed program.
DesktopLookup generatedEntries(const tiko::test::ScratchDir& dir, int count) {
    fs::create_directories(dir / "applications");
    fs::create_directories(dir / "bin");
    for (int i = 0; i < count; ++i) {
        const std::string name = "app" + std::to_string(i);
        const fs::path program = dir / "bin" / name;
        std::ofstream(program) << "\x7f"
                                  "ELF";
        ::chmod(program.c_str(), 0755);
        std::ofstream(dir / "applications" / (name + ".desktop"))
            << "[Desktop Entry]\nType=Application\nName=App " << i << "\nExec=" << name
            << " %U\nStartupWMClass=App" << i << "\nCategories=Utility;\n";
    }
    // Installed a while ago, as the folders of a running desktop are.
    const auto anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(dir / "applications", anHourAgo);
    fs::last_write_time(dir / "bin", anHourAgo);
    return {{dir / "applications"}, {dir / "bin"}};
}

void ProbeRead(benchmark::State& state) {
    const ActiveWindow window;
    if (!window.ok()) {
        state.SkipWithError("needs an X display");
        return;
    }
    const tiko::test::ScratchDir dir;
    std::optional<DesktopLookup> lookup;
    if (state.range(0) > 0)
        lookup = generatedEntries(dir, static_cast<int>(state.range(0)));
    X11ForegroundProbe probe(std::nullopt, lookup);
    for (auto _ : state) {
        benchmark::DoNotOptimize(probe.read());
    }
}
BENCHMARK(ProbeRead)->Arg(0)->Arg(300)->Unit(benchmark::kMicrosecond);

DesktopLookup lookupFor(const tiko::test::ScratchDir& dir, std::int64_t count) {
    return count > 0 ? generatedEntries(dir, static_cast<int>(count))
                     : tiko::platform::x11::userDesktopLookup();
}

// The entry lookup on its own: every entry read and parsed, as each probe read once did...
void ReadEntries(benchmark::State& state) {
    const tiko::test::ScratchDir dir;
    const DesktopLookup lookup = lookupFor(dir, state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(tiko::platform::x11::readDesktopEntries(lookup));
    }
}
BENCHMARK(ReadEntries)->Arg(0)->Arg(300)->Unit(benchmark::kMicrosecond);

// ...and the entries kept, with their folders checked.
void CachedEntries(benchmark::State& state) {
    const tiko::test::ScratchDir dir;
    const DesktopLookup lookup = lookupFor(dir, state.range(0));
    tiko::platform::x11::DesktopEntryCache cache;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cache.entries(lookup));
    }
}
BENCHMARK(CachedEntries)->Arg(0)->Arg(300)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
