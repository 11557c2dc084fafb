#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace tiko::ui::settings_page {

enum class SectionId { General, Character, Display, Reminders, Alarms, Behavior, Ai, Advanced };

// One entry of the sidebar: its key, its label (also the panel's heading) and the line under it.
struct SectionInfo {
    SectionId id;
    std::string_view key;
    std::string_view label;
    std::string_view header;
};

// The sections in sidebar order.
const std::array<SectionInfo, 8>& settingsSections();
const SectionInfo& sectionInfo(SectionId id);
std::optional<SectionId> sectionFromKey(std::string_view key);

} // namespace tiko::ui::settings_page
