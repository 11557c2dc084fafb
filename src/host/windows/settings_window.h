#pragma once

#include <QRect>
#include <QSize>
#include <QWidget>

namespace tiko::host {

// Where the settings window opens and how small it may become, inside one screen's free area.
struct SettingsWindowFit {
    QRect geometry; // the inside of the window, without the frame
    QSize minimum;
};

// The window's usual size and minimum, each capped to `area` (a screen's free area) less room
// for the window frame, centred in it. A screen too small for them gets a window as large as
// it allows instead of one that hangs off its edges.
SettingsWindowFit fitSettingsWindow(const QRect& area);

// The framed settings window. Closing it only closes the window, never the program; Escape and
// the platform's close-window key close it as well.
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
