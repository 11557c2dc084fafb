/*
 * Builds the labels and buttons of the settings pages and copies model state into their fields and
 * choice boxes. The builders tag widgets with a "role" or "tone" property for style sheets to
 * select on. The show functions can be called on every redraw: they touch a widget's text or
 * entries only when these differ, and block its signals so that a redraw is not taken for a user's
 * edit.
 */
#include "widget_parts.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace tiko::ui::settings_view {

QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

QLabel* plainLabel(QWidget* parent) {
    return plainLabel(QString(), parent);
}

QLabel* labelOf(const QString& text, const char* role, QWidget* parent) {
    auto* label = plainLabel(text, parent);
    label->setProperty("role", role);
    label->setWordWrap(true);
    return label;
}

QPushButton* buttonOf(const QString& text, const char* tone, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setProperty("tone", tone);
    button->setAutoDefault(false);
    return button;
}

void showText(QLineEdit* field, const std::string& text) {
    const QString shown = QString::fromStdString(text);
    // Text skipped because of the focus is not kept for later; it takes another call once the
    // focus has gone. Setting equal text again would needlessly move the cursor.
    if (!field->hasFocus() && field->text() != shown) {
        const QSignalBlocker quiet(field);
        field->setText(shown);
    }
}

void showChoices(QComboBox* box, const std::vector<QString>& labels, int selected) {
    const QSignalBlocker quiet(box);
    // The count is compared first, which keeps the index below inside `labels`.
    bool same = box->count() == int(labels.size());
    for (int i = 0; same && i < box->count(); ++i) {
        same = box->itemText(i) == labels[std::size_t(i)];
    }
    if (!same) {
        box->clear();
        for (const QString& label : labels) {
            box->addItem(label);
        }
    }
    box->setCurrentIndex(selected);
}

void showChoices(QComboBox* box, const std::vector<std::string>& labels, int selected) {
    std::vector<QString> shown;
    for (const std::string& label : labels) {
        shown.push_back(qtText(label));
    }
    showChoices(box, shown, selected);
}

} // namespace tiko::ui::settings_view
