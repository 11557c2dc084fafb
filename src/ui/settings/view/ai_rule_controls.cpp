/*
 * Creates the widgets of one pose rule and ties them to the model. The handlers send the rule's id
 * and the new value to the model and leave `row_` alone; only update() replaces it and rewrites
 * the widgets. Handlers also translate a picked index through `row_`, so the row and the entries
 * of the boxes must change together. cells() gives the widgets in a fixed order for the table or
 * card layout.
 */
#include "ai_rule_controls.h"

#include "ai_controls.h"
#include "toggle_switch.h"
#include "ui/settings/ai/ai_panel_model.h"
#include "ui/settings/ai/panel_labels.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace tiko::ui::settings_view {

namespace labels = settings_ai::labels;
using ai_controls::indexOf;
using ai_controls::labelsOf;
using ai_controls::qt;
using ai_controls::valueAt;
using settings_ai::MatchType;
using settings_ai::PoseRuleRow;
using settings_ai::RuleAction;
using settings_ai::RuleTrigger;

namespace {

QComboBox* makeChoice(std::string_view accessibleName, QWidget* parent) {
    auto* choice = new QComboBox(parent);
    choice->setAccessibleName(qt(accessibleName));
    choice->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return choice;
}

} // namespace

// The widgets are children of `parent`, beside this object rather than under it, so deleting the
// parent removes both. Either the text field or the program box is made here, and update() never
// swaps them; a row with the other kind of cell needs a new object.
AiRuleControls::AiRuleControls(const PoseRuleRow& row, settings_ai::AiPanelModel& model,
                               QWidget* parent)
    : QObject(parent)
    , row_(row)
    , model_(model)
    , on_(new ToggleSwitch(parent))
    , match_(makeChoice(labels::kMatchTypeName, parent))
    , action_(makeChoice(labels::kRuleActionName, parent))
    , trigger_(makeChoice(labels::kTriggerName, parent))
    , pose_(makeChoice(labels::kPoseName, parent))
    , remove_(ai_controls::makeButton(labels::kRemoveRuleButton, "danger", parent)) {
    on_->setAccessibleName(qt(labels::kRuleSwitchName));
    if (row.appCell == settings_ai::RuleAppCell::TextField) {
        text_ = ai_controls::makeField(row.textName, parent);
        text_->setPlaceholderText(qt(row.textPlaceholder));
        connect(text_, &QLineEdit::textEdited, this, [this](const QString& text) {
            model_.setRuleMatchText(row_.id, text.toStdString());
        });
    } else {
        app_ = makeChoice(labels::kRuleAppName, parent);
        // Program labels are long; the column stretches instead.
        app_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        app_->setMinimumContentsLength(12);
        // activated fires for a choice by the user, not when code sets the index, so update() does
        // not trigger these handlers.
        connect(app_, &QComboBox::activated, this, [this](int index) {
            if (index >= 0 && index < int(row_.appChoices.size())) {
                model_.pickRuleApp(row_.id, row_.appChoices[std::size_t(index)].pick);
            }
        });
    }
    connect(on_, &ToggleSwitch::toggled, this,
            [this](bool on) { model_.setRuleEnabled(row_.id, on); });
    // valueAt does not check its index. It fits because the box is filled by labelsOf, which walks
    // the same table in the same order.
    connect(match_, &QComboBox::activated, this,
            [this](int index) { model_.setRuleMatchType(row_.id, valueAt<MatchType>(index)); });
    connect(action_, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < int(row_.actions.size())) {
            model_.setRuleAction(row_.id, row_.actions[std::size_t(index)]);
        }
    });
    connect(trigger_, &QComboBox::activated, this,
            [this](int index) { model_.setRuleTrigger(row_.id, valueAt<RuleTrigger>(index)); });
    // The index counts in poseChoices(), the list update() fills this box from, and is used
    // unchecked.
    connect(pose_, &QComboBox::activated, this, [this](int index) {
        model_.setRulePose(row_.id, settings_ai::poseChoices()[std::size_t(index)].pose);
    });
    connect(remove_, &QPushButton::clicked, this, [this] { model_.removePoseRule(row_.id); });
    // Fills the boxes for the first time; until then they have no entries.
    update(row);
}

void AiRuleControls::update(const PoseRuleRow& row) {
    row_ = row;
    {
        // Without the blocker, setting the switch could reach the toggled handler and send the
        // shown state to the model as if the user had flipped it.
        const QSignalBlocker quiet(on_);
        on_->setChecked(row.enabled);
    }
    showChoices(match_, labelsOf<MatchType>(), indexOf(row.matchType));
    if (text_ != nullptr) {
        ai_controls::showText(text_, row.matchText);
    }
    if (app_ != nullptr) {
        std::vector<QString> entries;
        // The first entry stands in when `row.appShown` is not among the choices. With three
        // choices and the last one matching, this ends as 2.
        int shown = 0;
        for (std::size_t i = 0; i < row.appChoices.size(); ++i) {
            entries.push_back(QString::fromStdString(row.appChoices[i].label));
            if (row.appChoices[i].pick == row.appShown) {
                shown = int(i);
            }
        }
        showChoices(app_, entries, shown);
    }
    std::vector<QString> actions;
    // Counts within the actions this row offers, not within the whole enum, matching how the
    // handler reads the index back.
    int action = 0;
    for (std::size_t i = 0; i < row.actions.size(); ++i) {
        actions.push_back(qt(settings_ai::labelOf(row.actions[i])));
        if (row.actions[i] == row.action) {
            action = int(i);
        }
    }
    showChoices(action_, actions, action);
    action_->setEnabled(row.actionEnabled);
    showChoices(trigger_, labelsOf<RuleTrigger>(), indexOf(row.trigger));
    trigger_->setEnabled(row.triggerEnabled);
    std::vector<QString> poses;
    // Stays -1 when no choice has the rule's pose, whereas the program and action boxes fall back
    // on their first entry.
    int pose = -1;
    for (std::size_t i = 0; i < settings_ai::poseChoices().size(); ++i) {
        const settings_ai::PoseChoice& choice = settings_ai::poseChoices()[i];
        poses.push_back(QString::fromStdString(choice.label));
        if (choice.pose == row.pose) {
            pose = int(i);
        }
    }
    showChoices(pose_, poses, pose);
    pose_->setEnabled(row.poseEnabled);
}

// The order is relied on elsewhere: AiPoseRulesView picks titles by index, stretches column 2, and
// in cards keeps the first and last cell at their own size. The program cell is whichever of the
// two widgets exists.
std::array<QWidget*, AiRuleControls::kCells> AiRuleControls::cells() const {
    QWidget* appCell = text_ != nullptr ? static_cast<QWidget*>(text_) : app_;
    return {on_, match_, appCell, action_, trigger_, pose_, remove_};
}

} // namespace tiko::ui::settings_view
