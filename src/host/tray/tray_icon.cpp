/*
 * Builds the notification-area icon and its menu from the fixed entry list and passes each choice
 * to the handler by its id. install() has to run before notifications can appear; it keeps the
 * menu and icon even when it reports that no notification area exists yet. The handler and logger
 * are held by reference and must outlive this object.
 */
#include "tray_icon.h"

#include "host/windows/app_icon.h"

#include <QAction>
#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace tiko::host {
namespace {
constexpr int kNotificationMs = 10'000;
}

TrayIcon::TrayIcon(TrayMenuHandler& handler, log::Logger& logger, AreaProbe areaAvailable,
                   QObject* parent)
    : QObject(parent)
    , handler_(handler)
    , logger_(logger)
    , areaAvailable_(std::move(areaAvailable)) {}

// Defined here because unique_ptr needs the complete QMenu and QSystemTrayIcon types to delete
// them, and the header only declares them.
TrayIcon::~TrayIcon() = default;

Status TrayIcon::install() {
    auto menu = std::make_unique<QMenu>();
    for (const auto& entry : trayMenuEntries()) {
        if (entry.kind == TrayMenuEntry::Kind::Separator) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromStdString(entry.label));
        // The object name is what the aboutToShow handler below searches for.
        action->setObjectName(QString::fromStdString(entry.id));
        if (entry.kind == TrayMenuEntry::Kind::CheckItem) {
            action->setCheckable(true);
            action->setChecked(entry.initiallyChecked);
        }
        connect(action, &QAction::triggered, this,
                [this, id = entry.id] { handler_.onMenuItem(id); });
    }

    // The companion can be hidden or shown elsewhere; the check says what is on screen now.
    connect(menu.get(), &QMenu::aboutToShow, this, [this] {
        if (auto* show = menu_->findChild<QAction*>(QStringLiteral("show-companion"))) {
            // setChecked() does not emit triggered, so refreshing the mark does not run the menu
            // handler.
            show->setChecked(handler_.companionShown());
        }
    });

    const QImage image = appIconImage();
    // Checked before any member is assigned, so a failed decode leaves menu_ and icon_ as they
    // were.
    if (image.isNull()) {
        return Status::failure("the tray icon image could not be decoded");
    }

    auto icon = std::make_unique<QSystemTrayIcon>(QIcon(QPixmap::fromImage(image)));
    icon->setToolTip(QString::fromUtf8(kTrayTooltip));
    // The icon does not take ownership of the menu. As icon_ is declared after menu_, it is
    // destroyed first and does not outlive the menu it points to.
    icon->setContextMenu(menu.get());
    connect(icon.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger) {
                    // A left click opens the same menu as a right click.
                    menu_->popup(QCursor::pos());
                } else if (reason == QSystemTrayIcon::DoubleClick) {
                    handler_.onIconDoubleClicked();
                }
            });
    menu_ = std::move(menu);
    icon_ = std::move(icon);
    // Shown even without a notification area: the icon docks by itself as soon as one starts
    // (panels often start after the programs launched at login).
    icon_->show();
    if (!areaAvailable()) {
        return Status::failure("no system tray is available (the icon will appear when one "
                               "starts)");
    }
    logger_.info(log::target::kTray, "[APP] Tray icon installed");
    return {};
}

Status TrayIcon::showNotification(const std::string& title, const std::string& message) {
    // The area is probed on each call because it can appear or vanish after install().
    if (!icon_ || !areaAvailable()) {
        return Status::failure("No notification area is available");
    }
    icon_->showMessage(QString::fromStdString(title), QString::fromStdString(message),
                       QSystemTrayIcon::Information, kNotificationMs);
    return {};
}

bool TrayIcon::areaAvailable() const {
    return areaAvailable_ ? areaAvailable_() : QSystemTrayIcon::isSystemTrayAvailable();
}

} // namespace tiko::host
