#pragma once

#include "base/result.h"

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace tiko::avatars {

using Json = nlohmann::ordered_json;

// The twelve animations every avatar is built on. A pose pack adds poses; it never replaces
// one of these, so removing a pack can never take "idle" away.
bool isBaseAnimation(std::string_view name);

// Parses JSON text, refusing documents nested too deep to walk; the error is the parser's.
Result<Json> parseJsonText(std::string_view text);

// Makes `animations` an object when it is anything else, then copies the patch's animations
// into it (same names replaced), leaving the base animations as they are. Other members of the
// patch (such as `frameSize`) stay out.
void addPackAnimations(Json& manifest, const Json& patch);

// Puts back the patch's animations that the manifest lacks (after a save or delete was cut
// short between its steps); names the manifest has, and base animations, stay as they are.
// Gives whether anything changed.
bool restorePackAnimations(Json& manifest, const Json& patch);

// Takes out what a pack put into the manifest: each animation the patch brings whose entry is
// still the one the pack wrote, and any animation that shows a frame from the pack's own
// folder ("poses/{packId}/"). A patch of null (unreadable) leaves only the second test. Base
// animations stay. Gives whether anything changed.
bool removePackAnimations(Json& manifest, const Json& patch, std::string_view packId);

// Two-space indented JSON; fails on text that is not well-formed UTF-8.
Result<std::string> printManifest(const Json& manifest);

} // namespace tiko::avatars
