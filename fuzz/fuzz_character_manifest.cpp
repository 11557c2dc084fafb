// A user avatar's character.json, read as the loader reads it: parsed, then validated. A
// manifest that loads must hold every value within the limits the rest of the program trusts.

#include "fuzz_support.h"
#include "ui/shared/characters/character_loader.h"
#include "ui/shared/characters/pack_path.h"

using namespace tiko;
using namespace tiko::ui;

namespace {

// Called only for a manifest the loader accepted, so a failed check means the loader let a value
// through, not merely that the input was bad.
void checkManifest(const CharacterManifest& m) {
    using fuzz::check;
    using fuzz::within;
    check(m.schemaVersion == 1 || m.schemaVersion == 2, "schemaVersion is 1 or 2");
    check(!m.id.empty() && !m.name.empty() && !m.version.empty(), "id, name, version are set");
    // The separate test above zero is needed because the range starts at 0, and a frame of no
    // width must not pass.
    check(within(m.frameSize.width, 0, 4096) && m.frameSize.width > 0, "frame width in (0, 4096]");
    check(within(m.frameSize.height, 0, 4096) && m.frameSize.height > 0,
          "frame height in (0, 4096]");
    check(within(m.movement.walkSpeed, 1, 1000) && within(m.movement.runSpeed, 1, 1000),
          "speeds in [1, 1000]");
    check(m.facing == "left" || m.facing == "right", "facing is left or right");
    check(within(m.defaultScale, 0.05, 4), "defaultScale in [0.05, 4]");
    check(within(m.anchor.x, 0, 1) && within(m.anchor.y, 0, 1), "anchor inside the frame");
    const Hitbox& h = m.hitbox;
    // Position and size are fractions of the frame. Each can be in range while the box still
    // sticks out: x 0.9 with width 0.2 ends at 1.1 and fails. The 1e-9 forgives rounding in the
    // sum.
    check(within(h.x, 0, 1) && within(h.y, 0, 1) && within(h.width, 0.02, 1) &&
              within(h.height, 0.02, 1) && h.x + h.width <= 1 + 1e-9 && h.y + h.height <= 1 + 1e-9,
          "hitbox inside the frame and clickable");
    check(m.animations.has("idle"), "an idle animation");
    for (const NamedAnimation& a : m.animations.items()) {
        check(!a.entry.frames.empty(), "every animation has frames", a.name);
        check(within(a.entry.fps, 1, 60), "fps in [1, 60]", a.name);
        for (const std::string& frame : a.entry.frames) {
            // Converting a stored path again must change nothing, so the loader has to keep paths
            // in their converted form.
            check(toPackPath(frame) == frame, "frames are pack paths", frame);
        }
    }
    if (m.thumbnail) {
        check(toPackPath(*m.thumbnail) == *m.thumbnail, "thumbnail is a pack path");
    }
    if (m.stills) {
        for (const auto& [slot, path] : *m.stills) {
            check(isBaseSlot(slot) && toPackPath(path) == path, "stills are base slots", slot);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built on the first input and reused for every later one.
    static NoUserAvatarsHost host;
    static fuzz::NullSink sink;
    static CharacterLoader loader(host, sink);
    // Only the manifest text varies between runs; a path such as idle.png resolves to
    // file:/a/idle.png.
    const CharacterSource source{
        "user:fuzz", "user", [](std::string_view path) { return "file:/a/" + std::string(path); },
        fuzz::bytes(data, size), "fuzz"};
    // Declared outside the try so that the checks below stay out of it, and only exceptions from
    // loading are blamed on the loader.
    CharacterLoadResult result;
    try {
        result = loader.load(source);
    } catch (const std::exception& e) {
        fuzz::fail("an exception escaped the loader", e.what());
    }
    if (const auto* character = std::get_if<LoadedCharacter>(&result)) {
        checkManifest(character->manifest);
    } else {
        // Refusing the input is a normal outcome, but not without a message.
        fuzz::check(!std::get<CharacterLoadError>(result).message.empty(),
                    "a refused manifest says why");
    }
    return 0;
}
