#pragma once

#include "ui/settings/ai/ai_choices.h"
#include "ui/settings/ai/panel_texts.h"
#include "value_slider.h"
#include "widget_parts.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Small drawing helpers of the AI section: each puts a value into a control without firing
// its change signal and without disturbing a field the user is typing in.
namespace tiko::ui::settings_view::ai_controls {

inline QString qt(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Leaves a focused field alone: the user's own text wins until they leave it.
using settings_view::showText; // line edits
void showText(QPlainTextEdit* area, const std::string& text);

// The labels of every value of an enum, in the order offered, and where a value stands.
template <typename E>
std::vector<QString> labelsOf() {
    std::vector<QString> out;
    for (const auto& entry : settings_ai::table<E>()) {
        out.push_back(qt(entry.label));
    }
    return out;
}

template <typename E>
int indexOf(E value) {
    const auto entries = settings_ai::table<E>();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].value == value) {
            return int(i);
        }
    }
    return -1;
}

template <typename E>
E valueAt(int index) {
    return settings_ai::table<E>()[std::size_t(index)].value;
}

QPushButton* makeButton(std::string_view text, const char* tone, QWidget* parent);
QLineEdit* makeField(std::string_view accessibleName, QWidget* parent);

// A slider over a stepped range with its value shown beside it.
class StepSlider final : public QWidget {
    Q_OBJECT
public:
    StepSlider(settings_ai::SliderRange range, std::function<void(double)> changed,
               QWidget* parent = nullptr);
    void show(double value, const std::string& text);
    ValueSlider* slider() const { return slider_; }

private:
    std::function<void(double)> changed_;
    ValueSlider* slider_;
    QLabel* value_;
};

} // namespace tiko::ui::settings_view::ai_controls
