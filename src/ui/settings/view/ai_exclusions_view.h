#pragma once

#include "ui/settings/ai/panel_view.h"

#include <QWidget>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

namespace tiko::ui::settings_ai {
class AiPanelModel;
}

namespace tiko::ui::settings_view {

// The exclusions of activity comments: a filtered choice of installed programs, the chosen
// ones as removable chips, and the keyword text area, which is saved when it loses focus.
class AiExclusionsView final : public QWidget {
    Q_OBJECT
public:
    AiExclusionsView(settings_ai::AiPanelModel& model, QWidget* parent = nullptr);

    void show(const settings_ai::ExclusionsView& view);
    // The controls the keyboard visits, in order.
    std::vector<QWidget*> focusChain() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showChips(const std::vector<settings_ai::ExclusionChip>& chips);

    settings_ai::AiPanelModel& model_;
    settings_ai::ExclusionsView shown_;
    QLineEdit* filter_;
    QComboBox* choice_;
    QWidget* chipGroup_;
    QVBoxLayout* chipList_;
    std::vector<QWidget*> chipButtons_;
    QPlainTextEdit* keywords_;
    QLabel* failed_;
};

} // namespace tiko::ui::settings_view
