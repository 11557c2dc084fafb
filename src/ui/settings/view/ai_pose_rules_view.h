#pragma once

#include "ui/settings/ai/panel_view.h"

#include <QWidget>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tiko::ui::settings_ai {
class AiPanelModel;
}

namespace tiko::ui::settings_view {

class AiRuleControls;

// The activity pose rules: a table with a header, or one two-column card per rule on a
// narrow window; under it adding a rule, the catalogue filter and its refresh, and a note.
class AiPoseRulesView final : public QWidget {
    Q_OBJECT
public:
    AiPoseRulesView(settings_ai::AiPanelModel& model, QWidget* parent = nullptr);

    void show(const settings_ai::PoseRulesView& view);
    void setCards(bool cards);
    bool cards() const { return cards_; }
    std::vector<QWidget*> focusChain() const;

private:
    // Builds the rules' controls again, keeping the keyboard on the same cell of the same rule.
    void rebuild();
    void layOutTable(QWidget* body);
    void layOutCards(QWidget* body);

    settings_ai::AiPanelModel& model_;
    settings_ai::PoseRulesView shown_;
    std::vector<std::string> shape_;
    bool cards_ = false;
    QLabel* empty_;
    QWidget* table_;
    QVBoxLayout* tableLayout_;
    QWidget* body_ = nullptr;
    std::vector<AiRuleControls*> rules_;
    QPushButton* add_;
    QLineEdit* filter_;
    QPushButton* refresh_;
    QLabel* note_;
};

} // namespace tiko::ui::settings_view
