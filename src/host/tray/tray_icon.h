#pragma once

#include "tray_menu.h"

#include <QObject>
#include <functional>
#include <memory>
#include <string>

class QMenu;
class QSystemTrayIcon;

namespace tiko::host {

// The notification-area icon with its menu. Menu choices go to the TrayMenuHandler; check items
// flip their own mark on every choice and are never set by the program.
class TrayIcon final : public QObject {
    Q_OBJECT
public:
    // Whether the desktop has a notification area now; empty asks Qt.
    using AreaProbe = std::function<bool()>;

    TrayIcon(TrayMenuHandler& handler, log::Logger& logger, AreaProbe areaAvailable = {},
             QObject* parent = nullptr);
    ~TrayIcon() override;

    Status install();
    QMenu* menu() const { return menu_.get(); }
    // A desktop notification from the icon, for what cannot wait until the companion is shown.
    Status showNotification(const std::string& title, const std::string& message);

private:
    bool areaAvailable() const;

    TrayMenuHandler& handler_;
    log::Logger& logger_;
    AreaProbe areaAvailable_;
    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<QSystemTrayIcon> icon_;
};

} // namespace tiko::host
