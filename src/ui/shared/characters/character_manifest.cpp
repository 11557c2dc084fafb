/*
 * Checks a parsed character.json and turns it into a CharacterManifest whose numbers lie in usable
 * ranges. Stills come first and are expanded by fillInBaseSlots into a full set of base slots; the
 * animations accepted by parseAnimationEntry are then laid over that set. A missing required field
 * ends validation with an error, an unusable still or animation is skipped with a warning, and
 * optional numbers fall back to defaults or are clamped.
 */
#include "ui/shared/characters/character_manifest.h"

#include "ui/shared/characters/pack_path.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tiko::ui {
namespace {

std::string inQuotes(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// Integers and floating-point values both pass. NaN has to be stopped here, because std::clamp in
// the callers would hand it on unchanged.
std::optional<double> finiteNumber(const ManifestJson& v) {
    if (!v.is_number()) {
        return std::nullopt;
    }
    const double d = v.get<double>();
    if (!std::isfinite(d)) {
        return std::nullopt;
    }
    return d;
}

// Gives nothing for a value that is not an object, too, so callers can go straight to value_or
// without checking the shape first.
std::optional<double> member(const ManifestJson& obj, const char* key) {
    if (!obj.is_object() || !obj.contains(key)) {
        return std::nullopt;
    }
    return finiteNumber(obj.at(key));
}

bool nonEmptyString(const ManifestJson& obj, const char* key) {
    return obj.contains(key) && obj.at(key).is_string() && !obj.at(key).get<std::string>().empty();
}

// A positive default-or-clamped number: missing, non-finite or ≤ 0 gives the default.
double positiveOr(const ManifestJson& obj, const char* key, double fallback, double lo, double hi) {
    // The sign test comes before the clamp. For walkSpeed (default 60, range 1 to 1000), 0 and -5
    // both give 60, while 0.3 counts as given and is raised to 1, and 5000 is cut to 1000.
    const auto v = member(obj, key);
    const double d = (v && *v > 0) ? *v : fallback;
    return std::clamp(d, lo, hi);
}

std::string mustBeNumber(std::string_view field) {
    return "Field " + inQuotes(field) + " must be a finite number";
}
std::string mustBeString(std::string_view field) {
    return "Field " + inQuotes(field) + " must be a non-empty string";
}
std::string mustBeObject(std::string_view field) {
    return "Field " + inQuotes(field) + " must be an object";
}

// The donors in from are tried in order. Each list except that of "idle" ends in "idle", so a set
// that has "idle" can always be completed; a new row has to keep that ending.
struct Fallback {
    const char* slot;
    std::vector<std::string> from;
};

const std::vector<Fallback>& fallbacks() {
    static const std::vector<Fallback> table = {
        {"idle", {}},
        {"walk", {"idle"}},
        {"jump", {"happy", "idle"}},
        {"fall", {"surprised", "idle"}},
        {"land", {"idle"}},
        {"happy", {"idle"}},
        {"surprised", {"happy", "idle"}},
        {"dragged", {"surprised", "idle"}},
        {"wave", {"happy", "idle"}},
        {"drink", {"happy", "idle"}},
        {"sleep", {"idle"}},
        {"wake", {"sleep", "idle"}},
    };
    return table;
}

} // namespace

// The pointer refers into items_, so a later set that appends an entry can leave it dangling. Copy
// the entry before changing the list.
const AnimationEntry* AnimationList::find(std::string_view name) const {
    for (const NamedAnimation& a : items_) {
        if (a.name == name) {
            return &a.entry;
        }
    }
    return nullptr;
}

void AnimationList::set(const std::string& name, AnimationEntry entry) {
    for (NamedAnimation& a : items_) {
        if (a.name == name) {
            a.entry = std::move(entry);
            return;
        }
    }
    items_.push_back({name, std::move(entry)});
}

std::vector<std::string> AnimationList::names() const {
    std::vector<std::string> out;
    for (const NamedAnimation& a : items_) {
        out.push_back(a.name);
    }
    return out;
}

const std::vector<std::string>& baseSlots() {
    static const std::vector<std::string> slots = {"idle", "walk",  "jump",      "fall",
                                                   "land", "happy", "surprised", "dragged",
                                                   "wave", "drink", "sleep",     "wake"};
    return slots;
}

bool isBaseSlot(std::string_view name) {
    const auto& s = baseSlots();
    return std::find(s.begin(), s.end(), name) != s.end();
}

std::optional<AnimationList> fillInBaseSlots(const AnimationList& present) {
    if (!present.has("idle")) {
        return std::nullopt;
    }
    AnimationList out = present;
    for (const Fallback& f : fallbacks()) {
        if (present.has(f.slot)) {
            continue;
        }
        // Donors are looked up in present, not in out, so a borrowed slot never lends further.
        // With only "idle" and "happy" given, "surprised" borrows "happy", but "fall" finds no
        // "surprised" and takes "idle".
        for (const std::string& from : f.from) {
            if (const AnimationEntry* e = present.find(from)) {
                out.set(f.slot, *e);
                break;
            }
        }
    }
    // Keep the base slots in their fixed order, ahead of any other animation.
    AnimationList ordered;
    for (const std::string& slot : baseSlots()) {
        if (const AnimationEntry* e = out.find(slot)) {
            // Works on a copy, because a borrowed slot needs its own loop flag: "jump" taken from
            // "happy" becomes a one-shot while "happy" itself keeps looping. The flag the entry
            // came with is overwritten in both cases.
            AnimationEntry entry = *e;
            const bool oneShot = slot == "jump" || slot == "land" || slot == "wake";
            entry.loop = !oneShot;
            // A still arrives with 1 fps, at which its single frame would last a full second; 2
            // fps makes that half a second. One-shots with several frames keep their own rate.
            if (oneShot && entry.frames.size() == 1) {
                entry.fps = 2;
            }
            ordered.set(slot, std::move(entry));
        }
    }
    for (const NamedAnimation& a : out.items()) {
        if (!isBaseSlot(a.name)) {
            ordered.set(a.name, a.entry);
        }
    }
    return ordered;
}

std::optional<AnimationEntry> parseAnimationEntry(const std::string& name,
                                                  const ManifestJson& value,
                                                  const std::string& characterId, PageLogger& log) {
    if (!value.is_object()) {
        log.warn("Animation " + inQuotes(name) + " in character " + inQuotes(characterId) +
                 " is not an object; skipping");
        return std::nullopt;
    }
    // An absent key becomes a null value, so the test below covers a missing format and one of the
    // wrong type alike.
    const ManifestJson format = value.contains("format") ? value.at("format") : ManifestJson();
    if (!format.is_string() || format.get<std::string>() != "png-sequence") {
        // Keeps the cases apart in the log: an absent key reads as undefined, an explicit null as
        // null, and any other non-string as its JSON text.
        const std::string shown =
            format.is_string()
                ? format.get<std::string>()
                : (format.is_null() && !value.contains("format") ? "undefined" : format.dump());
        log.warn("Animation " + inQuotes(name) + " uses unsupported format " + inQuotes(shown) +
                 "; skipping");
        return std::nullopt;
    }
    const ManifestJson frames = value.contains("frames") ? value.at("frames") : ManifestJson();
    if (!frames.is_array() || frames.empty()) {
        log.warn("Animation " + inQuotes(name) + " in character " + inQuotes(characterId) +
                 " has no valid frames; skipping");
        return std::nullopt;
    }
    AnimationEntry entry;
    for (const ManifestJson& f : frames) {
        std::optional<std::string> path;
        if (f.is_string()) {
            path = toPackPath(f.get<std::string>());
        }
        // One unusable frame drops the entire animation, as leaving out just that frame would
        // change the sequence and its timing.
        if (!path) {
            log.warn("Animation " + inQuotes(name) + " in character " + inQuotes(characterId) +
                     " names a frame outside the pack; skipping");
            return std::nullopt;
        }
        entry.frames.push_back(*path);
    }
    const auto fps = member(value, "fps");
    // Zero and negative rates are raised to 1 here, unlike in positiveOr, where they would give
    // the default. Only a missing or non-finite rate becomes 8.
    entry.fps = std::clamp(fps.value_or(8.0), 1.0, 60.0);
    // Only a literal false turns looping off; a missing flag, 0 or the string "false" leaves it
    // on.
    entry.loop =
        !(value.contains("loop") && value.at("loop").is_boolean() && !value.at("loop").get<bool>());
    return entry;
}

// Returns at the first error, so the order of the checks decides which message is reported when
// several fields are wrong. For example, a frameSize that is no object is reported early, but a
// bad width only after movement, name and version have passed.
Result<CharacterManifest> validateManifest(const ManifestJson& doc, std::string_view expectedId,
                                           PageLogger& log) {
    using R = Result<CharacterManifest>;
    if (!doc.is_object()) {
        return R::failure("Manifest is not an object");
    }
    CharacterManifest m;

    const auto schema = member(doc, "schemaVersion");
    if (!schema) {
        return R::failure(mustBeNumber("schemaVersion"));
    }
    // Compared as a double, so 2.0 is accepted like 2, while 1.5 is refused.
    if (*schema != 1 && *schema != 2) {
        return R::failure("Unsupported schemaVersion " + formatNumber(*schema) +
                          "; this build supports 1, 2");
    }
    m.schemaVersion = *schema;

    if (!nonEmptyString(doc, "id")) {
        return R::failure(mustBeString("id"));
    }
    m.id = doc.at("id").get<std::string>();
    // A mismatch is only logged; the manifest keeps the id it states, and later messages use that
    // one.
    if (m.id != expectedId) {
        log.warn("Manifest id " + inQuotes(m.id) + " does not match directory " +
                 inQuotes(expectedId));
    }

    if (!doc.contains("frameSize") || !doc.at("frameSize").is_object()) {
        return R::failure(mustBeObject("frameSize"));
    }
    const ManifestJson& frameSize = doc.at("frameSize");

    // A thumbnail that toPackPath refuses is left unset without failing the manifest.
    if (doc.contains("thumbnail") && doc.at("thumbnail").is_string()) {
        m.thumbnail = toPackPath(doc.at("thumbnail").get<std::string>());
    }

    AnimationList animations;
    if (doc.contains("stills") && doc.at("stills").is_object()) {
        std::vector<std::pair<std::string, std::string>> stills;
        AnimationList fromStills;
        for (const auto& [slot, value] : doc.at("stills").items()) {
            // Names outside the base slots are passed over without a warning; other animations
            // belong under "animations".
            if (!isBaseSlot(slot)) {
                continue;
            }
            const auto path =
                value.is_string() ? toPackPath(value.get<std::string>()) : std::nullopt;
            if (!path) {
                log.warn("Still " + inQuotes(slot) + " in character " + inQuotes(m.id) +
                         " is not a usable pack path; skipping");
                continue;
            }
            stills.emplace_back(slot, *path);
            // Each picture becomes a looping one-frame animation; fillInBaseSlots then adjusts
            // those that must be one-shots.
            fromStills.set(slot, AnimationEntry{"png-sequence", {*path}, 1, true});
        }
        // Runs before "animations" is read, so an "idle" declared there does not make up for one
        // missing among the stills. An empty stills object fails here as well.
        auto filled = fillInBaseSlots(fromStills);
        if (!filled) {
            return R::failure("A stills pack must provide at least an \"idle\" image");
        }
        animations = std::move(*filled);
        // Holds just the pictures the pack named, without the slots filled in by borrowing.
        m.stills = std::move(stills);
    }

    if (doc.contains("animations")) {
        const ManifestJson& list = doc.at("animations");
        // Stricter than for stills: a value of the wrong type is an error here, whereas stills of
        // the wrong type are ignored.
        if (!list.is_object()) {
            return R::failure(mustBeObject("animations"));
        }
        for (const auto& [name, value] : list.items()) {
            // Replaces the animation made from a still of the same name. As fillInBaseSlots has
            // already run, its rules no longer apply: a "jump" declared here loops unless it says
            // otherwise, and slots that borrowed the replaced picture keep it.
            if (auto entry = parseAnimationEntry(name, value, m.id, log)) {
                animations.set(name, std::move(*entry));
            }
        }
    }
    // Matters for packs without stills, where nothing was filled in. Such a pack is sure to have
    // "idle" but may lack any other base slot, so users of the list must handle a null from find.
    if (!animations.has("idle")) {
        return R::failure("Manifest defines no usable \"idle\" animation");
    }
    m.animations = std::move(animations);

    if (!doc.contains("movement") || !doc.at("movement").is_object()) {
        return R::failure(mustBeObject("movement"));
    }
    const ManifestJson& movement = doc.at("movement");
    m.movement.walkSpeed = positiveOr(movement, "walkSpeed", 60, 1, 1000);
    m.movement.runSpeed = positiveOr(movement, "runSpeed", 140, 1, 1000);

    m.facing = (doc.contains("facing") && doc.at("facing").is_string() &&
                doc.at("facing").get<std::string>() == "left")
                   ? "left"
                   : "right";

    if (!nonEmptyString(doc, "name")) {
        return R::failure(mustBeString("name"));
    }
    m.name = doc.at("name").get<std::string>();
    if (!nonEmptyString(doc, "version")) {
        return R::failure(mustBeString("version"));
    }
    m.version = doc.at("version").get<std::string>();

    // Each side is capped on its own, without keeping the proportions: 8000 by 2000 becomes 4096
    // by 2000. Zero and negative sizes are errors and are not replaced by a default.
    for (const char* key : {"width", "height"}) {
        const std::string field = std::string("frameSize.") + key;
        const auto v = member(frameSize, key);
        if (!v) {
            return R::failure(mustBeNumber(field));
        }
        if (*v <= 0) {
            return R::failure("Field " + inQuotes(field) + " must be greater than zero");
        }
        (std::string_view(key) == "width" ? m.frameSize.width : m.frameSize.height) =
            std::min(*v, 4096.0);
    }

    if (doc.contains("author") && doc.at("author").is_string()) {
        m.author = doc.at("author").get<std::string>();
    }
    if (doc.contains("license") && doc.at("license").is_string()) {
        m.license = doc.at("license").get<std::string>();
    }

    m.defaultScale = positiveOr(doc, "defaultScale", 1, 0.05, 4);

    if (doc.contains("anchor") && doc.at("anchor").is_object()) {
        const ManifestJson& a = doc.at("anchor");
        m.anchor.x = std::clamp(member(a, "x").value_or(0.5), 0.0, 1.0);
        m.anchor.y = std::clamp(member(a, "y").value_or(1.0), 0.0, 1.0);
    }

    if (doc.contains("hitbox") && doc.at("hitbox").is_object()) {
        const ManifestJson& h = doc.at("hitbox");
        Hitbox box;
        // The corner must be settled first, since it limits the size: with x at 0.75, a width of
        // 0.5 is cut to 0.25 so that the box ends at the frame's edge.
        box.x = std::clamp(member(h, "x").value_or(0.0), 0.0, 1.0);
        box.y = std::clamp(member(h, "y").value_or(0.0), 0.0, 1.0);
        box.width = std::clamp(member(h, "width").value_or(1.0), 0.0, 1.0 - box.x);
        box.height = std::clamp(member(h, "height").value_or(1.0), 0.0, 1.0 - box.y);
        // A corner close to the far edge ends up here too: x at 0.99 leaves a width of at most
        // about 0.01, below the 0.02 minimum.
        if (box.width < 0.02 || box.height < 0.02) {
            log.warn("Hitbox is too small to click; using the whole frame instead");
            box = Hitbox{};
        }
        m.hitbox = box;
    }
    return m;
}

std::string formatNumber(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    char buf[64];
    // Whole numbers need the fixed form, because the shortest form used further down may choose an
    // exponent, such as 1e+05 for 100000. Below 1e21 there are at most 21 digits and a sign, which
    // fit the buffer.
    if (value == std::floor(value) && std::abs(value) < 1e21) {
        const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 0);
        return std::string(buf, r.ptr);
    }
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

} // namespace tiko::ui
