#pragma once

#include "section_view.h"
#include "ui/settings/ai/panel_view.h"

#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tiko::ui::settings_ai {
class AiPanelModel;
}

namespace tiko::ui::settings_view {

class AiExclusionsView;
class AiPoseRulesView;
class AiRow;
class ToggleSwitch;
namespace ai_controls {
class StepSlider;
}

// The AI section drawn from its model: one titled block of rows, redrawn in place on every
// change of the model, with each user action forwarded to it.
class AiSectionView final : public SectionView {
    Q_OBJECT
public:
    // The model outlives the view.
    explicit AiSectionView(settings_ai::AiPanelModel& model, QWidget* parent = nullptr);
    ~AiSectionView() override;

    void opened() override;
    void closed() override;
    void setNarrow(bool narrow) override;

    // The pose rules are cards on a window narrower than this.
    bool ruleCards() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    // `described` are the controls the row's hint describes; by default the control itself.
    AiRow* addRow(std::string_view label, QWidget* control, bool stacked,
                  std::vector<QWidget*> described = {});
    void redraw();
    void followWindowWidth();
    void chainFocus();

    settings_ai::AiPanelModel& model_;
    std::function<void()> unsubscribe_;
    bool open_ = false;
    QWidget* watchedWindow_ = nullptr;
    QWidget* block_ = nullptr;
    std::vector<AiRow*> rows_;

    ToggleSwitch* enabled_ = nullptr;
    QComboBox* provider_ = nullptr;
    QLineEdit* modelField_ = nullptr;
    AiRow* baseUrlRow_ = nullptr;
    QLineEdit* baseUrl_ = nullptr;
    AiRow* keyRow_ = nullptr;
    QLineEdit* key_ = nullptr;
    QPushButton* saveKey_ = nullptr;
    QPushButton* clearKey_ = nullptr;
    QWidget* keyringWaitLine_ = nullptr;
    QLabel* keyringWait_ = nullptr;
    QPushButton* cancelKeyringWait_ = nullptr;
    ai_controls::StepSlider* maxTokens_ = nullptr;
    QPushButton* testConnection_ = nullptr;
    QPushButton* testOnCompanion_ = nullptr;
    QLabel* status_ = nullptr;
    QComboBox* persona_ = nullptr;
    ai_controls::StepSlider* streak_ = nullptr;
    ai_controls::StepSlider* cooldown_ = nullptr;
    AiRow* capRow_ = nullptr;
    ai_controls::StepSlider* cap_ = nullptr;
    QLineEdit* exactCap_ = nullptr;
    ToggleSwitch* shareTitles_ = nullptr;
    AiExclusionsView* exclusions_ = nullptr;
    AiPoseRulesView* rules_ = nullptr;
};

} // namespace tiko::ui::settings_view
