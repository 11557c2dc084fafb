/*
 * Holds the fixed table of sidebar sections and finds entries in it by id or by text key. Both
 * lookups scan the table from the front and differ on a miss: an id falls back to the first entry,
 * while a key yields nothing, so the caller can tell that it is unknown.
 */
#include "settings_sections.h"

namespace tiko::ui::settings_page {

const std::array<SectionInfo, 8>& settingsSections() {
    // Built on the first call and kept until the program ends, so references to its entries stay
    // valid. One more section needs the 8 raised here and in the header.
    static const std::array<SectionInfo, 8> sections{{
        {SectionId::General, "general", "General",
         "Choose how Tiko Mer starts, sounds, and stays visible."},
        {SectionId::Character, "character", "Character",
         "Pick who lives on your desktop and how they move."},
        {SectionId::Display, "display", "Display",
         "Decide which screen your companion calls home."},
        {SectionId::Reminders, "reminders", "Reminders",
         "Set the gentle nudges your companion brings throughout the day."},
        {SectionId::Alarms, "alarms", "Alarms",
         "Choose exact moments when your companion should come find you."},
        {SectionId::Behavior, "behavior", "Behavior",
         "Shape how often your companion wanders and reacts."},
        {SectionId::Ai, "ai", "AI",
         "Connect a free, paid, or local AI model for activity-based commentary."},
        {SectionId::Advanced, "advanced", "Advanced",
         "Tune performance, diagnostics, and reset options."},
    }};
    return sections;
}

const SectionInfo& sectionInfo(SectionId id) {
    for (const SectionInfo& section : settingsSections()) {
        if (section.id == id) {
            return section;
        }
    }
    // Reached when an id has no entry in the table; the caller then gets General.
    return settingsSections().front();
}

std::optional<SectionId> sectionFromKey(std::string_view key) {
    for (const SectionInfo& section : settingsSections()) {
        if (section.key == key) {
            return section.id;
        }
    }
    return std::nullopt;
}

} // namespace tiko::ui::settings_page
