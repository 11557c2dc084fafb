#include "bubble_announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace tiko::ui {
namespace {

// The region is always hidden (the overlay draws the bubble), so its name and visibility come
// from the line rather than from the widget.
class BubbleAccessible final : public QAccessibleWidget {
public:
    explicit BubbleAccessible(BubbleRegion* region)
        // A notification rather than a status bar: Qt 6.4 gives assistive technology no
        // live-region setting, and what Orca speaks unasked is a notification being shown.
        : QAccessibleWidget(region, QAccessible::Notification) {}

    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? region().line() : QString();
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = region().line().isEmpty();
        s.focusable = false;
        return s;
    }

    QRect rect() const override {
        const QRect local = region().geometry();
        const QWidget* overlay = region().parentWidget();
        return overlay ? QRect(overlay->mapToGlobal(local.topLeft()), local.size()) : local;
    }

private:
    const BubbleRegion& region() const { return *static_cast<const BubbleRegion*>(widget()); }
};

QAccessibleInterface* bubbleAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(BubbleRegion::staticMetaObject.className())) {
        return new BubbleAccessible(static_cast<BubbleRegion*>(object));
    }
    return nullptr;
}

} // namespace

BubbleRegion::BubbleRegion(QWidget* overlay)
    : QWidget(overlay) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(bubbleAccessible);
        return true;
    }();
    (void)factoryInstalled;
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // Hidden for good: showing it would send its own show and hide events besides ours.
    hide();
}

BubbleAnnouncer::BubbleAnnouncer(QWidget* overlay, AccessibilityEvents events)
    : region_(new BubbleRegion(overlay))
    , events_(events ? std::move(events) : AccessibilityEvents(QAccessible::updateAccessibility)) {}

BubbleAnnouncer::~BubbleAnnouncer() {
    delete region_;
}

void BubbleAnnouncer::update(const std::optional<std::string>& text, const QRect& area) {
    if (text) {
        region_->setGeometry(area);
    }
    if (text == text_) {
        return;
    }
    text_ = text;
    region_->setLine(text ? QString::fromStdString(*text) : QString());
    // The name first, so that a screen reader holding the old one refreshes it before it
    // reads the notification out.
    send(QAccessible::NameChanged);
    send(text ? QAccessible::ObjectShow : QAccessible::ObjectHide);
}

void BubbleAnnouncer::send(QAccessible::Event event) const {
    QAccessibleEvent e(region_.data(), event);
    events_(&e);
}

} // namespace tiko::ui
