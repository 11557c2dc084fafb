#pragma once

#include <QWidget>

namespace tiko::host {

// The frameless, see-through, always-on-top overlay the companion lives in. It never takes
// focus, so a click on the character leaves the user's application in the foreground.
class CompanionWindow final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kInitialSize = 96;

    explicit CompanionWindow(QWidget* parent = nullptr);

Q_SIGNALS:
    void shown();
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

} // namespace tiko::host
