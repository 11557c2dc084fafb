#pragma once

#include <QAbstractButton>
#include <QColor>

namespace tiko::ui::settings_view {

// An on/off switch: a checkable button drawn as a track with a knob. Space toggles it like any
// check box; its accessible name is its row's label.
class ToggleSwitch final : public QAbstractButton {
    Q_OBJECT
    // Set by the page's style sheet from its colour tokens.
    Q_PROPERTY(QColor onColor MEMBER onColor_)
    Q_PROPERTY(QColor offColor MEMBER offColor_)
    Q_PROPERTY(QColor knobColor MEMBER knobColor_)
    Q_PROPERTY(QColor focusColor MEMBER focusColor_)
public:
    explicit ToggleSwitch(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor onColor_{0x21, 0x7c, 0x73};
    QColor offColor_{0xcb, 0xd6, 0xd3};
    QColor knobColor_{Qt::white};
    QColor focusColor_{0x14, 0x53, 0x4d};
};

} // namespace tiko::ui::settings_view
