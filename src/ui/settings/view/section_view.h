#pragma once

#include <QWidget>

namespace tiko::ui::settings_view {

// A section drawn by its own widget instead of rows of blocks (AI, reminders, alarms). The
// page tells it when it is shown and when the user leaves it; it may restart from scratch then.
class SectionView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void opened() {}
    virtual void closed() {}
    // Rows put their controls under their text below the page's narrow width.
    virtual void setNarrow(bool) {}
};

} // namespace tiko::ui::settings_view
