#pragma once

#include "ui/shared/characters/avatar_registry.h"
#include "ui/shared/logger/page_logger.h"
#include "ui/shared/page/listeners.h"
#include "ui/shared/settings/app_settings.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tiko::ui::settings_avatars {

enum class ImporterKind { None, Stills, Photo, Poses };

// One avatar button of the grid.
struct AvatarTile {
    std::string id;
    std::string name;
    std::string line; // "Yours · 12 poses", "Built in"
    std::optional<std::string> thumbnailUrl;
    bool chosen = false;
    bool deletable = false; // the user's own
};

struct AvatarPickerView {
    std::vector<AvatarTile> tiles;
    std::optional<std::string> error; // under the grid
    bool busy = false;                // a deletion runs: every button waits
    ImporterKind importer = ImporterKind::None;
    std::string posesFor; // the avatar "Add custom poses…" adds to; empty with no avatar
};

struct AvatarPickerPorts {
    AvatarRegistry& registry;
    std::function<const settings::AppSettings&()> settings;
    std::function<void(const settings::Json& patch)> save;
    PageLogSink& sink;
};

// The Avatar row: every avatar the companion can wear, the chosen one marked, the user's own
// deletable, and below them one importer or the three ways to make a new one. Any change of
// artwork raises the avatar revision, which makes the companion load its avatar again.
class AvatarPicker {
public:
    explicit AvatarPicker(AvatarPickerPorts ports);

    // Lists every avatar afresh.
    void open();
    const AvatarPickerView& view() const { return view_; }
    std::function<void()> subscribe(std::function<void()> listener);

    void choose(const std::string& id);
    void remove(const std::string& id);
    void openImporter(ImporterKind kind);
    void closeImporter();
    // An importer saved a new avatar: it is listed and chosen.
    void avatarSaved(const std::string& id);
    // A pose pack was installed on or removed from an avatar.
    void posesChanged();

private:
    void relist();
    void draw();
    double revision() const;

    AvatarPickerPorts ports_;
    PageLogger log_;
    std::vector<AvatarListEntry> avatars_;
    AvatarPickerView view_;
    Listeners<> listeners_;
};

} // namespace tiko::ui::settings_avatars
