#pragma once

#include <QObject>

class QWidget;

namespace tiko::ui::settings_view {

// Draws the arrow of every drop-down choice inside `root` in the text colour. The page's style
// sheet gives choices a flat frame, and a style sheet can only draw an arrow from a picture:
// without one Qt draws none, or a bevelled button of the system style that clashes with it.
class ComboArrows final : public QObject {
    Q_OBJECT
public:
    // Room the arrow takes at the right of a choice, kept free of its text by the style sheet.
    static constexpr int kWidth = 26;

    explicit ComboArrows(QWidget* root);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* root_;
};

} // namespace tiko::ui::settings_view
