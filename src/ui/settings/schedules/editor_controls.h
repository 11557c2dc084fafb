#pragma once

#include <cstddef>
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
    // Under the field: why its text cannot be saved as it is (in the error tone), or else a
    // muted note; and for a text with a limit, how much of it is used ("42 / 60").
    std::string problem;
    std::string note;
    std::string counter;
    bool counterOver = false;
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
    // Each names its card for assistive technology: "Delete Stand up", "Save reminder Stand up".
    std::string deleteName;
    std::string cancelName;
    std::string saveName;
};

// Where a deleted card was, for a few seconds: "Deleted “Stand up”" and its "Undo" button.
struct UndoOffer {
    std::string text;
    std::string button;
    std::string accessibleName;
    std::size_t position = 0; // among the cards
    std::optional<std::string> error;
};

// The line under "Add a reminder" or "Add an alarm" while no new card is open.
struct Invitation {
    std::string title;
    std::string line;
    std::string button;
};

} // namespace tiko::ui::schedule_editors
