#pragma once

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace tiko::ui::settings_view {

// A word-wrapped label styled by its role ("label", "muted", "error", "blockTitle", …).
QLabel* labelOf(const QString& text, const char* role, QWidget* parent);
// A button styled by its tone ("primary", "danger", or "" for a plain one); Enter in a field
// never presses it.
QPushButton* buttonOf(const QString& text, const char* tone, QWidget* parent);

} // namespace tiko::ui::settings_view
