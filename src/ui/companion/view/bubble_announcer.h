#pragma once

#include <QAccessible>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

namespace tiko::ui {

// The bubble as assistive technology finds it among the overlay's children. The overlay paints
// the bubble, so this widget is never shown and never takes pointer input; its accessible
// interface reports the line and where it is drawn instead.
class BubbleRegion final : public QWidget {
    Q_OBJECT
public:
    explicit BubbleRegion(QWidget* overlay);

    const QString& line() const { return line_; }
    void setLine(const QString& line) { line_ = line; }

private:
    QString line_; // empty while there is no bubble
};

// Where the announcer sends its accessibility events: to Qt's accessibility unless told otherwise.
using AccessibilityEvents = std::function<void(QAccessibleEvent*)>;

// Tells screen readers what the character says. The bubble is a notification whose name is the
// line on screen, showing while there is a line and hidden while there is none. A new line
// renames it and shows it again, which is what makes a screen reader speak it; the same line
// arriving again with the next scene says nothing.
class BubbleAnnouncer {
public:
    explicit BubbleAnnouncer(QWidget* overlay, AccessibilityEvents events = {});
    ~BubbleAnnouncer();
    BubbleAnnouncer(const BubbleAnnouncer&) = delete;
    BubbleAnnouncer& operator=(const BubbleAnnouncer&) = delete;

    // The bubble of the latest scene: its text and where it is drawn, or none.
    void update(const std::optional<std::string>& text, const QRect& area);

    BubbleRegion& region() const { return *region_; }

private:
    void send(QAccessible::Event event) const;

    QPointer<BubbleRegion> region_; // a child of the overlay, deleted with the announcer
    AccessibilityEvents events_;
    std::optional<std::string> text_;
};

} // namespace tiko::ui
