#pragma once

#include "ui/settings/page/settings_page.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;

namespace tiko::ui::settings_view {

// The search above the section list. What it finds comes from settings_page::searchSettings;
// this widget only shows it: the sections without a match leave the list, the panel moves to
// the first match when the user's section has none, and the labels of the matching rows stand
// out. While the field holds text, Escape clears it instead of reaching the window.
class SettingsSearchField final : public QWidget {
    Q_OBJECT
public:
    SettingsSearchField(settings_page::SettingsPage& page, QWidget* parent = nullptr);
    // Once, before the first refresh: the list it filters (and hands the keyboard on to), and
    // the panel that holds every section's rows, whose labels it highlights.
    void follow(QListWidget* sections, QWidget* panel);

    // After each redraw of the page: the list and the highlights follow the settings and the
    // section shown now (rows come and go with the settings).
    void refresh();

    QLineEdit* field() const { return field_; }
    // "No settings match", shown in place of the list's entries.
    QLabel* noMatch() const { return noMatch_; }

private:
    void apply(bool followFirstMatch);
    void highlight();

    settings_page::SettingsPage& page_;
    QListWidget* sections_ = nullptr;
    QWidget* panel_ = nullptr;
    QLineEdit* field_;
    QLabel* noMatch_;
    std::vector<std::string> highlighted_;
};

} // namespace tiko::ui::settings_view
