#pragma once

#include "base/result.h"
#include "ui/companion/animation/animation_player.h"
#include "ui/shared/characters/character_manifest.h"
#include "ui/shared/displays/desktop_geometry.h"
#include "ui/shared/page/host_commands.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace tiko::ui {

// The overlay window as it is when the page starts, in the host's physical terms.
struct WindowGeometry {
    Size outerSize;      // physical pixels
    Point outerPosition; // physical pixels
    double scaleFactor = 1;
};

// Reads the overlay window's outer size, outer position and scale factor.
class WindowReader {
public:
    virtual ~WindowReader() = default;
    virtual Result<WindowGeometry> readWindow() = 0;
};

// The display's frame clock: one callback at the next screen refresh, or at the first refresh
// after `notBeforeSeconds` when nothing on screen can change sooner. A new request replaces a
// pending one; cancel drops it.
class FrameRequester {
public:
    virtual ~FrameRequester() = default;
    virtual void requestFrame(std::function<void()> onFrame, double notBeforeSeconds = 0) = 0;
    virtual void cancelFrame() = 0;
};

// Hides and shows the overlay window itself: the settings' "Show companion" switch and a start
// with "Launch minimized" (the tray hides and shows it through the host).
class WindowVisibility {
public:
    virtual ~WindowVisibility() = default;
    virtual Status setVisible(bool visible) = 0;
};

// A character ready to play: its manifest and its clips, every frame already decoded.
struct PreparedAvatar {
    std::string id; // the avatar id that loaded
    CharacterManifest manifest;
    ClipSet clips;
};

// Resolves, loads and prepares one avatar by id ("tobble", "user:{folder}"). `done` is called
// exactly once, at once or later; an error is the reason the avatar could not be loaded.
class AvatarSource {
public:
    using Done = std::function<void(Result<PreparedAvatar>)>;
    virtual ~AvatarSource() = default;
    virtual void loadAvatar(const std::string& id, Done done) = 0;
};

} // namespace tiko::ui
