#pragma once

#include <QString>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tiko::ui::settings_view {

// A label that shows its text exactly as written. Every label here is one: a reply, an error, a
// window title or a file name can carry markup, and rendered rich text would draw it, make a
// link of it or load the file an image tag names.
QLabel* plainLabel(const QString& text, QWidget* parent);
QLabel* plainLabel(QWidget* parent);
// A word-wrapped plain label styled by its role ("label", "muted", "error", "blockTitle", …).
QLabel* labelOf(const QString& text, const char* role, QWidget* parent);
// A button styled by its tone ("primary", "danger", or "" for a plain one); Enter in a field
// never presses it.
QPushButton* buttonOf(const QString& text, const char* tone, QWidget* parent);
// The model's UTF-8 text as Qt's.
inline QString qtText(const std::string& text) {
    return QString::fromStdString(text);
}
// A field's text from the model, unless the user is typing in it.
void showText(QLineEdit* field, const std::string& text);
// The entries of a choice, filled again only when their labels changed (so that an open list
// stays open), with `selected` shown; no signal is sent.
void showChoices(QComboBox* box, const std::vector<QString>& labels, int selected);
void showChoices(QComboBox* box, const std::vector<std::string>& labels, int selected);

} // namespace tiko::ui::settings_view
