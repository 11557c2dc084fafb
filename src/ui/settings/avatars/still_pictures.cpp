/*
 * Holds the table of moods a still avatar can have a picture for, and judges from a file's name
 * and size alone whether it may be read and under which extension it is stored.
 */
#include "still_pictures.h"

#include "base/unicode/unicode_text.h"
#include "ui/shared/settings/js_values.h"

namespace tiko::ui::settings_avatars {

const std::array<StillSlot, 7>& stillSlots() {
    // Built on the first call and handed out by reference from then on, so a pointer to one of its
    // slots stays valid while the program runs.
    static const std::array<StillSlot, 7> slots{{
        {"idle", "Normal", "Standing there. The only one that is required."},
        {"walk", "Walking", "Used when it moves across the screen."},
        {"happy", "Happy", "Cheerful reminders and reactions to clicks."},
        {"surprised", "Surprised", "Eye breaks, and being poked."},
        {"wave", "Waving", "How most reminders open."},
        {"drink", "Drinking", "The follow-up to a water reminder."},
        {"sleep", "Asleep", "Shown when you have been idle a while."},
    }};
    return slots;
}

Result<std::string> stillFileExtension(const std::string& fileName, std::uint64_t size) {
    using R = Result<std::string>;
    const std::string quoted = "\"" + fileName + "\"";
    if (size == 0) {
        return R::failure(quoted + " is empty.");
    }
    if (size > kStillFileLimit) {
        return R::failure(quoted + " is larger than 8 MB.");
    }
    // The last dot counts: "cat.old.PNG" gives "png". A name without a dot, or ending in one,
    // gives an empty extension, which the list below refuses.
    const auto dot = fileName.rfind('.');
    std::string extension =
        text::asciiLower(dot == std::string::npos ? std::string() : fileName.substr(dot + 1));
    if (extension == "jpeg") {
        extension = "jpg";
    }
    if (extension != "png" && extension != "gif" && extension != "webp" && extension != "jpg") {
        return R::failure(quoted + " is not a PNG, GIF, WebP or JPEG.");
    }
    return extension;
}

} // namespace tiko::ui::settings_avatars
