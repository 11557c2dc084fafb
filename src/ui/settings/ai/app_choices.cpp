/*
 * Builds the data behind the exclusion controls: the drop-down of installed programs and the chips
 * for those already excluded. Both are computed afresh from the lists passed in and nothing is
 * kept between calls.
 */
#include "app_choices.h"

#include "exclusion_list.h"
#include "panel_labels.h"

namespace tiko::ui::settings_ai {

std::vector<AppChoice> exclusionChoices(const std::vector<InstalledApp>& apps,
                                        std::string_view filter) {
    // The empty entry goes in before any filtering, so the result still has one choice when no
    // program matches.
    std::vector<AppChoice> out = {{AppPick::none(), std::string(labels::kChooseAppEntry)}};
    for (const auto& app : apps) {
        if (matchesFilter(app, filter)) {
            out.push_back({AppPick::app(app.id), appEntryLabel(app)});
        }
    }
    return out;
}

std::vector<ExclusionChip> exclusionChips(const std::vector<std::string>& excluded,
                                          const std::vector<InstalledApp>& apps) {
    std::vector<ExclusionChip> chips;
    for (auto& id : excludedAppIds(excluded)) {
        const InstalledApp* app = findApp(apps, id);
        // With the name "Foo" and the id "c:\tools\foo.exe" the label is "Foo (c:\…\tools)"; an id
        // the catalogue does not know becomes "foo.exe".
        std::string label =
            app ? app->displayName + " (" + shortAppPath(app->id) + ")" : lastPathPiece(id);
        std::string removeName = "Remove " + label + " from exclusions";
        // The moves come last because the lookup, the label and the remove name above still read
        // these strings.
        chips.push_back({std::move(id), std::move(label), std::move(removeName)});
    }
    return chips;
}

} // namespace tiko::ui::settings_ai
