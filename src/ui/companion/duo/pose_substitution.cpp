/*
 * Finds an animation that a pack really has for the pose a skit asks for. substitutePose() tries
 * the exact name, then the list from fallbacksFor() in order, and ends with whatever the pack can
 * offer.
 */
#include "ui/companion/duo/pose_substitution.h"

#include <algorithm>
#include <map>

namespace tiko::ui {

namespace {

using Fallbacks = std::vector<std::string_view>;

// The returned reference and the views in the lists stay valid for the whole run: the tables are
// static and hold string literals.
const Fallbacks& fallbacksFor(std::string_view name) {
    // Each pose falls back to the nearest mood a smaller pack is likely to have.
    static const std::map<std::string_view, Fallbacks, std::less<>> table{
        {"laugh", {"happy", "wave", "idle"}},
        {"wink", {"happy", "wave", "idle"}},
        {"shy", {"happy", "idle"}},
        {"cry", {"sleep", "idle"}},
        {"angry", {"surprised", "jump", "idle"}},
        {"speaking", {"wave", "happy", "idle"}},
        {"celebrate", {"happy", "jump", "wave", "idle"}},
        {"peek", {"wave", "walk", "idle"}},
        {"fly", {"jump", "walk", "idle"}},
        {"thinking", {"idle", "happy"}},
        {"bored", {"sleep", "idle"}},
        {"sit", {"sleep", "idle"}},
        {"stretch", {"wave", "idle"}},
        {"yawn", {"sleep", "idle"}},
        {"exercise", {"jump", "walk", "idle"}},
        {"meditate", {"sleep", "sit", "idle"}},
        {"eat", {"drink", "happy", "idle"}},
        {"coffee", {"drink", "happy", "idle"}},
        {"reading", {"thinking", "idle"}},
        {"listening", {"happy", "idle"}},
        {"dizzy", {"surprised", "jump", "idle"}},
        {"facepalm", {"surprised", "idle"}},
        {"panic", {"surprised", "jump", "walk", "idle"}},
        {"climb", {"jump", "walk", "idle"}},
        {"wave", {"happy", "idle"}},
        {"happy", {"wave", "idle"}},
        {"jump", {"happy", "idle"}},
        {"surprised", {"jump", "happy", "idle"}},
        {"walk", {"idle"}},
        {"drink", {"happy", "idle"}},
        {"sleep", {"idle"}},
        {"wake", {"happy", "idle"}},
        {"idle", {}},
    };
    // Names without an entry of their own share this list, so a new pose works before it is added
    // to the table.
    static const Fallbacks unknown{"happy", "idle"};
    const auto found = table.find(name);
    return found == table.end() ? unknown : found->second;
}

} // namespace

std::string substitutePose(std::string_view name, const std::vector<std::string>& clipNames) {
    const auto has = [&clipNames](std::string_view clip) {
        return std::find(clipNames.begin(), clipNames.end(), clip) != clipNames.end();
    };
    if (has(name)) {
        return std::string(name);
    }
    // Order is preference, and only this one list is tried; a fallback's own fallbacks are not
    // followed. For "fly", a pack with "walk" and "idle" but no "jump" gives "walk".
    for (const std::string_view fallback : fallbacksFor(name)) {
        if (has(fallback)) {
            return std::string(fallback);
        }
    }
    if (has("idle")) {
        return "idle";
    }
    // The check for an empty pack has to come first, as front() needs at least one element.
    return clipNames.empty() ? std::string() : clipNames.front();
}

} // namespace tiko::ui
