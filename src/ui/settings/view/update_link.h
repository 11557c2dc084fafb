#pragma once

#include "ui/shared/update/update_notice.h"

#include <QColor>
#include <QPushButton>
#include <functional>

class QVariantAnimation;

namespace tiko::ui::settings_view {

// The sidebar's "Update available!" link: a rounded pill with a small dot that pulses (grows to
// 2.4 times its size and fades, every 2.2 s). It is there only while the notice says a newer
// version is out; activating it asks the host for the project page's update section. The pulse
// runs only while the link is on screen and the system does not ask for reduced motion, so an
// absent link or a hidden window costs no time.
class UpdateLink final : public QPushButton {
    Q_OBJECT
    // Set by the page's style sheet from its colour tokens.
    Q_PROPERTY(QColor dotColor MEMBER dotColor_)
public:
    static constexpr int kPulseMs = 2200;
    static constexpr double kPulseGrowth = 2.4;

    // `reducedMotion` is asked each time the link comes on screen.
    UpdateLink(UpdateNotice& notice, std::function<bool()> reducedMotion,
               QWidget* parent = nullptr);
    ~UpdateLink() override;

    bool pulsing() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF dotArea() const;

    UpdateNotice& notice_;
    std::function<bool()> reducedMotion_;
    std::function<void()> unsubscribe_;
    QVariantAnimation* pulse_;
    QColor dotColor_{0x21, 0x7c, 0x73};
};

} // namespace tiko::ui::settings_view
