#pragma once

#include "tray_menu.h"

#include <QObject>
#include <memory>

class QMenu;
class QSystemTrayIcon;

namespace tiko::host {

// The notification-area icon with its menu. Menu choices go to the TrayMenuHandler; check items
// flip their own mark on every choice and are never set by the program.
class TrayIcon final : public QObject {
    Q_OBJECT
public:
    explicit TrayIcon(TrayMenuHandler& handler, QObject* parent = nullptr);
    ~TrayIcon() override;

    Status install();
    QMenu* menu() const { return menu_.get(); }

private:
    TrayMenuHandler& handler_;
    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<QSystemTrayIcon> icon_;
};

} // namespace tiko::host
