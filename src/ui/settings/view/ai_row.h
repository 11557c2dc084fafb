#pragma once

#include <QWidget>
#include <vector>

class QGridLayout;
class QLabel;

namespace tiko::ui::settings_view {

// A row of the AI section: its label and muted hint, with the control beside them, or under
// them when the row always stacks or the page is narrow.
class AiRow final : public QWidget {
    Q_OBJECT
public:
    enum class Shape { Beside, Stacked };

    AiRow(const QString& label, QWidget* control, Shape shape, QWidget* parent = nullptr);

    // The hint is also the accessible description of these controls, so that a screen reader
    // reads it after their name as the eye reads it under the label.
    void describe(std::vector<QWidget*> controls);
    void setHint(const QString& hint);
    void setNarrow(bool narrow);

private:
    void placeControl();

    Shape shape_;
    bool narrow_ = false;
    QGridLayout* grid_;
    QLabel* hint_;
    QWidget* control_;
    std::vector<QWidget*> described_;
};

} // namespace tiko::ui::settings_view
