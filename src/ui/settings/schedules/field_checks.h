#pragma once

#include "editor_controls.h"

#include <string>

namespace tiko::ui::schedule_editors {

// A text field with nothing said under it yet.
TextControl textField(std::string label, std::string hint, std::string value,
                      std::string placeholder, std::string accessibleName);

// Says under a field whose text has a limit how it stands: the counter, when `counted`, in the
// error tone once the text is over or a change was refused; and why it cannot be saved as it
// is. A text stored longer before there was a limit is shown whole, with what becomes of it.
void describeRoom(TextControl& field, const std::string& stored, int limit, bool refused,
                  const std::string& refusedText, bool counted);

} // namespace tiko::ui::schedule_editors
