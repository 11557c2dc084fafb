#pragma once

#include "host/events/event_bus.h"
#include "ui/shared/logger/page_logger.h"
#include "ui/shared/page/host_commands.h"
#include "ui/shared/page/lifetime.h"
#include "ui/shared/page/listeners.h"
#include "window_focus.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace tiko::ui {

// Whether a newer version of the program is out, as one settings window knows it: the window
// asks the host when it opens and whenever it gains focus, and hears the companion's
// "app:update-available". The latest word wins: a check's answer, or its failure, counts only
// if no check started and no event arrived after the check was sent. While the user has the
// checks switched off it asks nothing and shows nothing.
class UpdateNotice {
public:
    UpdateNotice(HostCommands& commands, host::EventBus& bus, WindowFocus& focus,
                 PageLogSink& sink);
    ~UpdateNotice();
    UpdateNotice(const UpdateNotice&) = delete;
    UpdateNotice& operator=(const UpdateNotice&) = delete;

    // The window opened: asks at once, then follows the window's focus and the events.
    void open();
    // The window closed: follows nothing more, and drops answers still on their way.
    void close();
    // Whether the user lets the program ask (allowed until told otherwise; tell it before
    // open()). Switched on in an open window it asks at once; switched off it forgets what it
    // knew and drops answers still on their way.
    void allow(bool allowed);

    bool available() const { return available_; }
    // Told whenever `available` changes; returns the function that removes the listener.
    std::function<void()> subscribe(std::function<void()> listener);
    // The update link was activated: the project page at its update section.
    void openUpdatePage();

private:
    void check();
    void answered(std::uint64_t sequence, const Result<HostCommands::Json>& answer);
    void heard(const host::EventBus::Payload& payload);
    void set(bool available);

    HostCommands& commands_;
    host::EventBus& bus_;
    WindowFocus& focus_;
    PageLogger log_;
    Listeners<> listeners_;
    bool available_ = false;
    bool opened_ = false;
    bool allowed_ = true;
    // Raised by every check sent and every event heard: an answer for an older number is stale.
    std::uint64_t sequence_ = 0;
    host::EventBus::SubscriptionId subscription_ = 0;
    WindowFocus::Unwatch unwatchFocus_;
    // Reset by close(): answers that come back later find it gone.
    Lifetime lifetime_;
};

} // namespace tiko::ui
