#pragma once

#include <QObject>

class QWidget;

namespace tiko::ui::settings_view {

// Keeps the mouse wheel for scrolling the page: a slider, a choice or a number field inside
// `root` turns with the wheel only while it has the keyboard; otherwise the wheel goes on to the
// page under it. It watches the whole application, so controls made later (an importer, a new
// card) are covered as well, and gives each of them a focus policy the wheel cannot take.
class WheelGuard final : public QObject {
    Q_OBJECT
public:
    explicit WheelGuard(QWidget* root);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* root_;
};

} // namespace tiko::ui::settings_view
