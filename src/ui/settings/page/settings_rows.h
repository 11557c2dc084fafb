#pragma once

#include "settings_sections.h"
#include "ui/shared/settings/app_settings.h"

#include <optional>
#include <string>
#include <vector>

namespace tiko::ui::settings_page {

enum class ControlKind { Switch, Slider, Choice, Buttons };
enum class ButtonTone { Normal, Primary, Danger };
enum class ValueFormat { Percent, Minutes, Seconds, Fps };

// What pressing or changing a control asks of the page.
enum class RowAction {
    Save,          // store the control's value under the row's setting key
    LaunchAtLogin, // switch the registration with the operating system, then store what it says
    StepOut,
    InviteDuo,
    BeginReset,
    ConfirmReset,
    CancelReset,
    Quit, // end the whole program, as the tray's "Quit" does
};

struct SliderSpec {
    double min;
    double max;
    double step;
    ValueFormat format;
};

struct ChoiceEntry {
    std::string value;
    std::string label;
    bool operator==(const ChoiceEntry&) const = default;
};

struct RowButton {
    std::string text;
    ButtonTone tone = ButtonTone::Normal;
    bool enabled = true;
    RowAction action;
    bool operator==(const RowButton&) const = default;
};

// One row of a block: label, optional hint and one control, drawn from the current settings.
// Rows that do not apply now are kept with visible false, so a view can keep its widgets.
struct Row {
    std::string key; // "group.key" of the setting, or the row's own name for buttons
    std::string label;
    std::string hint;
    ControlKind kind = ControlKind::Switch;
    RowAction action = RowAction::Save;
    bool visible = true;
    bool checked = false;             // switch
    double value = 0;                 // slider
    std::optional<SliderSpec> slider; // slider
    std::string choice;               // choice: the value shown
    std::vector<ChoiceEntry> choices; // choice
    std::vector<RowButton> buttons;   // buttons
};

struct Block {
    std::string title;
    std::vector<Row> rows;
};

struct DisplayChoice {
    std::string id;
    std::string name;
    bool primary = false;
};

struct AvatarChoice {
    std::string id;
    std::string name;
};

// What the general sections are drawn from besides the settings.
struct PageFacts {
    std::vector<DisplayChoice> displays;
    std::vector<AvatarChoice> avatars;
    bool confirmingReset = false;
};

// The blocks of General, Character, Display, Behavior and Advanced; other sections have none.
std::vector<Block> sectionBlocks(SectionId section, const settings::AppSettings& settings,
                                 const PageFacts& facts);

// A slider's value as its row shows it: "150%", "3 min", "30 s", "60 fps".
std::string formatValue(double value, ValueFormat format);

// The value on the slider's grid nearest to `value`, within its range.
double snapToStep(double value, const SliderSpec& spec);

// The partial document that stores `value` under "group.key": whole numbers as integers, an
// empty choice of an optional setting as null.
settings::Json patchFor(const std::string& key, const settings::Json& value);

} // namespace tiko::ui::settings_page
