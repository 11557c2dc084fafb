#pragma once

#include "base/result.h"
#include "ui/shared/logger/page_logger.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tiko::ui {

using ManifestJson = nlohmann::ordered_json;

struct AnimationEntry {
    std::string format = "png-sequence";
    std::vector<std::string> frames; // pack paths, in play order
    double fps = 8;
    bool loop = true;
};

struct NamedAnimation {
    std::string name;
    AnimationEntry entry;
};

// Animations in manifest order; a later entry of an existing name replaces it in place.
class AnimationList {
public:
    const std::vector<NamedAnimation>& items() const { return items_; }
    const AnimationEntry* find(std::string_view name) const;
    bool has(std::string_view name) const { return find(name) != nullptr; }
    void set(const std::string& name, AnimationEntry entry);
    std::vector<std::string> names() const;
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }

private:
    std::vector<NamedAnimation> items_;
};

struct FrameSize {
    double width = 0;
    double height = 0;
};
struct Anchor {
    double x = 0.5;
    double y = 1;
};
struct Hitbox {
    double x = 0;
    double y = 0;
    double width = 1;
    double height = 1;
};
struct Movement {
    double walkSpeed = 60;
    double runSpeed = 140;
};

// A validated character.json.
struct CharacterManifest {
    double schemaVersion = 2;
    std::string id;
    FrameSize frameSize;
    std::optional<std::string> thumbnail;
    std::optional<std::vector<std::pair<std::string, std::string>>> stills;
    AnimationList animations;
    Movement movement;
    std::string facing = "right";
    std::string name;
    std::string version;
    std::optional<std::string> author;
    std::optional<std::string> license;
    double defaultScale = 1;
    Anchor anchor;
    Hitbox hitbox;
};

// The twelve base slots, in order.
const std::vector<std::string>& baseSlots();
bool isBaseSlot(std::string_view name);

// Completes a set of base animations: needs "idle" (otherwise nothing), missing slots borrow
// the first present animation of their fallback list, "jump", "land" and "wake" become
// one-shots (2 fps when single-framed) and every other base slot loops.
std::optional<AnimationList> fillInBaseSlots(const AnimationList& present);

// Validates one animation entry with the manifest's rules, warning and giving nothing when it
// must be skipped.
std::optional<AnimationEntry> parseAnimationEntry(const std::string& name,
                                                  const ManifestJson& value,
                                                  const std::string& characterId, PageLogger& log);

// Validates a parsed character.json. expectedId is the folder or directory name.
Result<CharacterManifest> validateManifest(const ManifestJson& doc, std::string_view expectedId,
                                           PageLogger& log);

// A number as a script engine would print it: 3, 2.5, 1e+21.
std::string formatNumber(double value);

} // namespace tiko::ui
