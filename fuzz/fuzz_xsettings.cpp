// The XSETTINGS manager's property as another program wrote it: the reader of its integer
// settings, through which the desktop's wish for reduced motion is found.

#include "fuzz_support.h"
#include "host/platform/linux/x11/xsettings.h"

using namespace tiko;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string blob = fuzz::bytes(data, size);
    for (const char* name : {"Gtk/EnableAnimations", "Xft/DPI", ""}) {
        (void)platform::x11::xsettingsInteger(blob, name);
    }
    return 0;
}
