// The companion's last resting place as stored under "lastPosition": fields it does not know
// are kept as they were read, and a position written back reads back the same.

#include "fuzz_support.h"
#include "ui/shared/settings/settings_repository.h"

#include <cmath>

using namespace tiko;
using namespace tiko::settings;

// Takes stored text through parsing, reading, writing and reading again, and compares the two
// positions. Text that does not parse, or parses to something that is no position, ends the run
// quietly, since refusing it is a valid answer. From the first successful read on, each later step
// has to succeed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const auto parsed = parseStoredJson(fuzz::bytes(data, size));
        if (!parsed) {
            return 0;
        }
        const auto position = positionFromJson(parsed.value());
        if (!position) {
            return 0;
        }
        fuzz::check(std::isfinite(position->x) && std::isfinite(position->y), "finite x and y");
        const std::string stored = positionToJson(*position).dump();
        const auto reread = parseStoredJson(stored);
        fuzz::check(reread.ok(), "a written position parses", stored);
        const auto back = positionFromJson(reread.value());
        fuzz::check(back.has_value(), "a written position reads back", stored);
        fuzz::check(back->displayId == position->displayId && back->extra == position->extra,
                    "display and other fields are kept", stored);
        // Halves go up, towards positive infinity: 2.5 comes back as 3 and -2.5 as -2, where
        // std::round would give -3.
        fuzz::check(back->x == std::floor(position->x + 0.5) &&
                        back->y == std::floor(position->y + 0.5),
                    "x and y come back rounded to whole pixels", stored);
        // Rounding a whole number changes nothing, so one write is enough to reach a stable text.
        fuzz::check(positionToJson(*back).dump() == stored, "writing it again gives the same text",
                    stored);
    } catch (const std::exception& e) {
        fuzz::fail("an exception escaped", e.what());
    }
    return 0;
}
