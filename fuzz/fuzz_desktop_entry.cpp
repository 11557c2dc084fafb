// Desktop entry files (.desktop) of the user's applications and of the autostart entry: the
// key lookup, the Exec rules, and the whole catalogue read over one entry. An argument written
// by our own quoting and escaping must read back as itself.

#include "fuzz_support.h"
#include "host/platform/linux/desktop_entry.h"
#include "host/platform/linux/x11/desktop_app_catalogue.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace tiko;
using namespace tiko::platform;

namespace fs = std::filesystem;

namespace {

const fs::path& scratchFolder() {
    static const fs::path folder = [] {
        fs::path dir =
            fs::temp_directory_path() / ("tiko-fuzz-desktop-" + std::to_string(::getpid()));
        fs::create_directories(dir / "applications");
        return dir;
    }();
    return folder;
}

void checkReadsBack(const std::string& argument) {
    // As the autostart entry writes its Exec line: quoted, then escaped as a string value.
    const std::string value = xdg::escapeStringValue(xdg::quoteExecArgument(argument));
    const std::string line = "[Desktop Entry]\nExec=" + value + "\n";
    const auto read = xdg::desktopEntryValue(line, "Exec");
    fuzz::check(read.has_value(), "the written key is found", line);
    const auto args = x11::splitExec(*read);
    fuzz::check(args.size() == 1 && args[0] == argument, "the argument reads back", line);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzz::bytes(data, size);
    try {
        for (const char* key : {"Exec", "Name", "Type", "Hidden", "X-GNOME-Autostart-enabled"}) {
            if (const auto value = xdg::desktopEntryValue(text, key)) {
                fuzz::check(value->find('\n') == std::string::npos, "a value is one line", *value);
                (void)x11::splitExec(*value);
            }
        }
        (void)x11::splitExec(text);
        if (text.find('\n') == std::string::npos && text.find('\0') == std::string::npos) {
            checkReadsBack(text);
        }

        const fs::path entry = scratchFolder() / "applications" / "fuzz.desktop";
        {
            std::ofstream out(entry, std::ios::binary | std::ios::trunc);
            out << text;
        }
        const auto apps = x11::readDesktopApplications(
            {{scratchFolder() / "applications"}, {"/usr/bin", "/bin"}});
        fuzz::check(apps.size() <= 1, "one entry gives at most one application");
        for (const auto& app : apps) {
            fuzz::check(!app.displayName.empty() && fuzz::isUtf8(app.displayName),
                        "a shown name is UTF-8 text", app.displayName);
            fuzz::check(text::asciiLower(app.id) == app.id &&
                            (app.id.front() == '/' || app.id == "applications/fuzz.desktop"),
                        "the id is the lower-cased absolute path or desktop-file id", app.id);
        }
        // The settings page receives the catalogue as JSON text.
        (void)activity::toJson(apps).dump();
    } catch (const std::exception& e) {
        fuzz::fail("an exception escaped", e.what());
    }
    return 0;
}
