#include "widget_parts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace tiko::ui::settings_view {

QLabel* labelOf(const QString& text, const char* role, QWidget* parent) {
    auto* label = new QLabel(text, parent);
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
    if (!field->hasFocus() && field->text() != shown) {
        const QSignalBlocker quiet(field);
        field->setText(shown);
    }
}

} // namespace tiko::ui::settings_view
