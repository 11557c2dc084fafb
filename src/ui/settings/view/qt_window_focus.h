#pragma once

#include "ui/shared/page/listeners.h"
#include "ui/shared/update/window_focus.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace tiko::ui::settings_view {

// WindowFocus over a top-level widget: each activation of the window is a gain of focus.
class QtWindowFocus final : public QObject, public WindowFocus {
    Q_OBJECT
public:
    explicit QtWindowFocus(QWidget* window);

    Result<Unwatch> watch(std::function<void()> gained) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
    bool filtering_ = false;
    Listeners<> listeners_;
};

} // namespace tiko::ui::settings_view
