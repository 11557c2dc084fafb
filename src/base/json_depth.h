#pragma once

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

// Parsing JSON copes with any depth, but copying, printing and comparing the parsed value
// recurse once per level of nesting: a few thousand levels of "[" from a pack, a provider or a
// damaged settings row would exhaust the stack long after the parse succeeded. Everything we
// read nests a handful of levels, so deeper documents are refused before anyone walks them.
namespace tiko::json_depth {

inline constexpr std::size_t kMaxDepth = 64;

// Whether JSON text opens more than `limit` arrays or objects inside each other. Brackets
// inside strings do not count; the text need not be valid JSON.
inline bool textTooDeep(std::string_view text, std::size_t limit = kMaxDepth) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            if (++depth > limit) {
                return true;
            }
            break;
        case ']':
        case '}':
            if (depth > 0) {
                --depth;
            }
            break;
        default:
            break;
        }
    }
    return false;
}

// The same for a value that arrived already parsed (any nlohmann::basic_json), walked without
// recursion.
template <typename Json>
bool valueTooDeep(const Json& value, std::size_t limit = kMaxDepth) {
    std::vector<std::pair<const Json*, std::size_t>> pending{{&value, 0}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        if (!node->is_structured()) {
            continue;
        }
        if (depth + 1 > limit) {
            return true;
        }
        for (const Json& child : *node) {
            pending.emplace_back(&child, depth + 1);
        }
    }
    return false;
}

} // namespace tiko::json_depth
