#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tiko::ui::schedule_editors {

// One entry of a drop-down choice: the text shown and the value it stands for.
struct ChoiceEntry {
    std::string value;
    std::string label;
    bool operator==(const ChoiceEntry&) const = default;
};

struct SwitchControl {
    std::string label;
    std::string hint;
    bool on = false;
    std::string accessibleName;
};

struct TextControl {
    std::string label;
    std::string hint;
    std::string value;
    std::string placeholder;
    std::string accessibleName;
};

struct SliderControl {
    std::string label;
    double value = 0;
    double min = 0;
    double max = 0;
    double step = 1;
    std::string valueText;
    std::string accessibleName;
};

struct ChoiceControl {
    std::string label;
    std::string hint;
    std::vector<ChoiceEntry> entries;
    std::string selected; // the value of the entry shown
    std::string accessibleName;
};

// The buttons under a card. "Delete" is a danger button, "Save …" the primary one; "Cancel"
// reverts an existing card or discards a new one.
struct CardButtons {
    bool showDelete = false;
    bool showCancel = false;
    std::string saveText;
    bool saveEnabled = false;
};

// The line under "Add a reminder" or "Add an alarm" while no new card is open.
struct Invitation {
    std::string title;
    std::string line;
    std::string button;
};

} // namespace tiko::ui::schedule_editors
