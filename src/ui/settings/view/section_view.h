#pragma once

#include "accessible_controls.h"

#include <QWidget>

namespace tiko::ui::settings_view {

// A section drawn by its own widget instead of rows of blocks (AI, reminders, alarms). The
// page tells it when it is shown and when the user leaves it; it may restart from scratch then.
class SectionView : public QWidget {
    Q_OBJECT
public:
    explicit SectionView(QWidget* parent = nullptr)
        : QWidget(parent) {
        // Its drop-downs are named as the page's are, even where it is shown on its own.
        installAccessibleControls();
    }
    virtual void opened() {}
    virtual void closed() {}
    // Rows put their controls under their text below the page's narrow width.
    virtual void setNarrow(bool) {}
};

} // namespace tiko::ui::settings_view
