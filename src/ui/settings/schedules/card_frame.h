#pragma once

#include "editor_controls.h"

#include <optional>
#include <string>

namespace tiko::ui::schedule_editors {

// What every card shows around its rows: the heading with its status and switch, the buttons,
// and what went wrong with the last save or delete.
struct CardFrame {
    std::string id;
    bool isNew = false;
    bool dirty = false;
    bool saving = false;
    std::string heading;
    std::string status;
    SwitchControl enabled;
    CardButtons buttons;
    std::optional<std::string> error;
};

struct FrameTexts {
    std::string name;       // the record's title or label as shown (never blank)
    std::string newHeading; // "New reminder", "New alarm"
    std::string status;
    std::string saveLabel; // "Save reminder", "Save alarm"
    bool deletable = true; // once saved
};

template <typename Card>
CardFrame cardFrame(const Card& card, const FrameTexts& texts) {
    CardFrame f;
    f.id = card.id();
    f.isNew = card.isNew();
    f.dirty = card.dirty();
    f.saving = card.saving();
    f.heading = card.isNew() ? texts.newHeading : texts.name;
    f.status = texts.status;
    f.enabled = {"", "", card.working().enabled, "Enable " + texts.name};
    f.buttons.showDelete = texts.deletable && !card.isNew();
    f.buttons.showCancel = card.dirty();
    f.buttons.saveText = card.saving() ? "Saving\xE2\x80\xA6" : texts.saveLabel;
    f.buttons.saveEnabled = card.dirty() && !card.saving() && card.savable();
    f.buttons.deleteName = "Delete " + texts.name;
    f.buttons.cancelName = "Cancel " + texts.name;
    f.buttons.saveName = texts.saveLabel + " " + texts.name;
    f.error = card.error();
    return f;
}

} // namespace tiko::ui::schedule_editors
