#pragma once

#include <QWidget>

namespace tiko::host {

// The framed settings window. Closing it only closes the window, never the program.
class SettingsWindow final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 760;
    static constexpr int kHeight = 560;
    static constexpr int kMinWidth = 640;
    static constexpr int kMinHeight = 480;

    explicit SettingsWindow(QWidget* parent = nullptr);
};

} // namespace tiko::host
