#pragma once

#include "still_pictures.h"
#include "ui/shared/characters/avatar_registry.h"
#include "ui/shared/page/listeners.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tiko::ui::settings_avatars {

inline constexpr int kAvatarNameMaxLength = 40;

struct StillLine {
    const StillSlot* slot;
    bool required = false;
    std::optional<std::string> fileName; // the chosen file
};

struct StillImporterView {
    std::string name;
    std::vector<StillLine> lines;
    std::optional<std::string> error;
    bool saving = false;
};

struct StillImporterPorts {
    AvatarRegistry& registry;
    // The folder name a new avatar of that display name gets, unique among every avatar folder.
    std::function<std::string(const std::string& displayName)> directoryNameFor;
    // The avatar was saved under this id; the importer is done.
    std::function<void(const std::string& id)> saved;
};

// "Add your own avatar": a name and one picture per mood, of which only "Normal" is required.
class StillImporter {
public:
    explicit StillImporter(StillImporterPorts ports);

    const StillImporterView& view() const { return view_; }
    std::function<void()> subscribe(std::function<void()> listener);

    void setName(std::string name);
    // A file was chosen and read for a slot; replaces what the slot held.
    void choose(StillPicture picture);
    // A chosen file could not be used: its message shows in the importer.
    void chooseFailed(std::string message);
    void save();

private:
    void draw();

    StillImporterPorts ports_;
    std::map<std::string, StillPicture> pictures_;
    StillImporterView view_;
    Listeners<> listeners_;
};

} // namespace tiko::ui::settings_avatars
