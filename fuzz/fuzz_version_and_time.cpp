// Small texts from outside: the version endpoint's answer and the versions it names, and the
// "HH:MM" times of alarms typed, imported or stored. The first byte picks the reader.

#include "fuzz_support.h"
#include "host/update/update_commands.h"
#include "host/update/version.h"
#include "ui/shared/schedules/time_of_day.h"

#include <algorithm>
#include <cstring>

using namespace tiko;

namespace {

// Feeds one text to one of four readers and checks that what they accept survives a round trip.
// The first byte chooses between a version answer, a bare version, stored minutes and a typed
// time, and the rest is the text. A version found in an answer goes through the same checkVersion
// as a bare one. Refused text is a normal outcome.
void checkVersion(const std::string& text) {
    const auto parsed = update::parse_version(text);
    const auto newer = update::is_newer_version(text, text);
    fuzz::check(newer.ok() == parsed.ok(), "comparing fails exactly when parsing does", text);
    if (newer.ok()) {
        fuzz::check(!newer.value(), "a version is not newer than itself", text);
    }
    if (parsed.ok()) {
        const auto& v = parsed.value();
        // Only the three numbers are written out, so anything else the text carried is left out of
        // this comparison.
        const std::string plain =
            std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
        const auto again = update::parse_version(plain);
        fuzz::check(again.ok() && again.value().tie() == v.tie(), "numbers read back", plain);
    }
}

void checkTimeOfDay(const std::string& text) {
    const auto minutes = schedules::parseTimeOfDay(text);
    if (!minutes) {
        return;
    }
    // 1439 is 23 * 60 + 59, the minute of "23:59".
    fuzz::check(*minutes >= 0 && *minutes <= 1439, "a minute of the day", text);
    const std::string formatted = schedules::formatTimeOfDay(*minutes);
    fuzz::check(schedules::parseTimeOfDay(formatted) == minutes, "the formatted time reads back",
                formatted);
}

// Alarm rows keep their minutes as any number an older release or a hand edit left there.
void checkStoredMinutes(const std::string& bytes) {
    // Zero first, because input shorter than a double fills only its first bytes; bytes past the
    // eighth are ignored. The bits may spell NaN, an infinity or a huge number.
    double minutes = 0;
    std::memcpy(&minutes, bytes.data(), std::min(bytes.size(), sizeof minutes));
    const int normal = schedules::normalizeMinutes(minutes);
    fuzz::check(normal >= 0 && normal <= 1439, "a minute of the day");
    // formatTimeOfDay gets the raw number here, not the normalized one, so it has to arrive at the
    // same minute by itself.
    fuzz::check(schedules::parseTimeOfDay(schedules::formatTimeOfDay(minutes)) == normal,
                "the formatted time reads back");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string text = fuzz::bytes(data + 1, size - 1);
    try {
        // A first byte of 6 gives 6 % 4 = 2, the stored minutes.
        switch (data[0] % 4) {
        case 0: {
            const auto version = update::readVersionAnswer(text);
            if (version.ok()) {
                checkVersion(version.value());
            } else {
                // rfind with position 0 can match only at the start, which makes this a prefix
                // test.
                fuzz::check(version.error().rfind("error decoding response body: ", 0) == 0,
                            "the documented error", version.error());
            }
            break;
        }
        case 1:
            checkVersion(text);
            break;
        case 2:
            checkStoredMinutes(text);
            break;
        default:
            checkTimeOfDay(text);
            break;
        }
    } catch (const std::exception& e) {
        fuzz::fail("an exception escaped", e.what());
    }
    return 0;
}
