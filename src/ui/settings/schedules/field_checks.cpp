/*
 * Builds an editor card's text fields and the words under them. `textField` goes first and
 * `describeRoom` second, because the latter measures the value already in the field.
 */
#include "field_checks.h"

#include "text_room.h"

#include <utility>

namespace tiko::ui::schedule_editors {

TextControl textField(std::string label, std::string hint, std::string value,
                      std::string placeholder, std::string accessibleName) {
    TextControl field;
    field.label = std::move(label);
    field.hint = std::move(hint);
    field.value = std::move(value);
    field.placeholder = std::move(placeholder);
    field.accessibleName = std::move(accessibleName);
    return field;
}

void describeRoom(TextControl& field, const std::string& stored, int limit, bool refused,
                  const std::string& refusedText, bool counted) {
    const bool over = textRoom(field.value) > limit;
    if (counted) {
        field.counter = roomCounter(field.value, limit);
        field.counterOver = over || refused;
    }
    // A refusal goes first: the field still holds the value from before the refused change, which
    // may well fit, so the length alone would explain nothing.
    if (refused) {
        field.problem = refusedText;
    } else if (over && field.value == stored) {
        field.problem = "Saved before there was a limit: the bubble shows only its start";
    } else if (over) {
        field.problem = "Too long: shorten it to save it";
    }
}

} // namespace tiko::ui::schedule_editors
