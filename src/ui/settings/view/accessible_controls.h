#pragma once

namespace tiko::ui::settings_view {

// Teaches Qt's accessibility layer two things about the settings window's controls, once per
// process: a choice is named by its label, not by the entry it shows (Qt names drop-downs by
// their current text on Linux, so a screen reader would announce "Follow me" where the row says
// "Where it lives"), and a ValueSlider reports its value in the unit shown, with its text.
void installAccessibleControls();

} // namespace tiko::ui::settings_view
