#pragma once

#include "ui/settings/ai/pose_rule_rows.h"

#include <QObject>
#include <array>
#include <string>

class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tiko::ui::settings_ai {
class AiPanelModel;
}

namespace tiko::ui::settings_view {

class ToggleSwitch;

// The controls of one pose rule, one per column of the rules table, each forwarding its edit
// to the model with the rule's id. Where they are laid out is the table's business.
class AiRuleControls final : public QObject {
    Q_OBJECT
public:
    static constexpr std::size_t kCells = 7;

    AiRuleControls(const settings_ai::PoseRuleRow& row, settings_ai::AiPanelModel& model,
                   QWidget* parent);

    // Redraws from a new row of the same rule and the same kind of "App / category" cell.
    void update(const settings_ai::PoseRuleRow& row);
    // In column order; the "App / category" cell is the text field or the choice.
    std::array<QWidget*, kCells> cells() const;
    const std::string& ruleId() const { return row_.id; }

private:
    settings_ai::PoseRuleRow row_;
    settings_ai::AiPanelModel& model_;
    ToggleSwitch* on_;
    QComboBox* match_;
    QLineEdit* text_ = nullptr;
    QComboBox* app_ = nullptr;
    QComboBox* action_;
    QComboBox* trigger_;
    QComboBox* pose_;
    QPushButton* remove_;
};

} // namespace tiko::ui::settings_view
