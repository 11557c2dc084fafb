/*
 * Collects a name and one picture per slot for a still avatar and saves them through the registry.
 * Each change is stored and then drawn, which rebuilds the slot lines and tells the listeners.
 * Saving needs a name and an "idle" picture, and runs to its end within the call.
 */
#include "still_importer.h"

#include "ui/shared/settings/js_values.h"

namespace tiko::ui::settings_avatars {

StillImporter::StillImporter(StillImporterPorts ports)
    : ports_(std::move(ports)) {
    draw();
}

std::function<void()> StillImporter::subscribe(std::function<void()> listener) {
    return listeners_.add(std::move(listener));
}

void StillImporter::setName(std::string name) {
    view_.name = std::move(name);
    draw();
}

void StillImporter::choose(StillPicture picture) {
    view_.error.reset();
    const std::string slot = picture.slot;
    // A second picture for the same slot replaces the first.
    pictures_[slot] = std::move(picture);
    draw();
}

void StillImporter::chooseFailed(std::string message) {
    view_.error = std::move(message);
    draw();
}

void StillImporter::save() {
    if (view_.saving) {
        return;
    }
    // A name of nothing but white space counts as empty; the text in the view stays as typed.
    const std::string name = values::trim(view_.name);
    if (name.empty()) {
        view_.error = "Give your avatar a name.";
    } else if (pictures_.count("idle") == 0) {
        view_.error = "A “Normal” image is required — it is what stands on the desktop.";
    } else {
        view_.error.reset();
        view_.saving = true;
        draw();
        std::vector<AvatarImage> images;
        // Images go out in the order of stillSlots(), and slots without a picture are skipped.
        for (const StillSlot& s : stillSlots()) {
            if (const auto it = pictures_.find(s.slot); it != pictures_.end()) {
                images.push_back({it->second.slot, it->second.extension, it->second.data});
            }
        }
        auto saved = ports_.registry.saveStillAvatar(ports_.directoryNameFor(name), name, images);
        view_.saving = false;
        if (saved.ok()) {
            draw();
            // Called last, and the return skips the draw below, so the importer is not used after
            // it.
            ports_.saved(saved.value());
            return;
        }
        view_.error = saved.error();
    }
    draw();
}

void StillImporter::draw() {
    view_.lines.clear();
    // Each slot gets a line, with no file name until a picture is chosen.
    for (const StillSlot& s : stillSlots()) {
        StillLine line{&s, std::string(s.slot) == "idle", std::nullopt};
        if (const auto it = pictures_.find(s.slot); it != pictures_.end()) {
            line.fileName = it->second.fileName;
        }
        view_.lines.push_back(line);
    }
    listeners_.tell();
}

} // namespace tiko::ui::settings_avatars
