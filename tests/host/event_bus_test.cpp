#include "host/events/event_bus.h"
#include "support/manual_task_runner.h"
#include "support/page_log_capture.h"
#include "ui/companion/runtime/companion_page.h"

#include <gtest/gtest.h>

using namespace tiko;
using Payload = host::EventBus::Payload;

namespace {

TEST(EventBus, DeliversLaterToEverySubscriberOfThatEventOnly) {
    test::ManualTaskRunner tasks;
    host::EventBus bus(tasks);
    std::vector<std::string> seen;
    bus.subscribe("companion://tray",
                  [&](const Payload& p) { seen.push_back("a:" + p.get<std::string>()); });
    bus.subscribe("companion://tray",
                  [&](const Payload& p) { seen.push_back("b:" + p.get<std::string>()); });
    bus.subscribe("schedule-changed", [&](const Payload&) { seen.push_back("other"); });
    ASSERT_TRUE(bus.emit("companion://tray", "hidden"));
    EXPECT_TRUE(seen.empty()) << "an emitter never waits for its listeners";
    tasks.drain();
    EXPECT_EQ(seen, (std::vector<std::string>{"a:hidden", "b:hidden"}));
}

TEST(EventBus, AListenerMayUnsubscribeOthersWhileBeingCalled) {
    test::ManualTaskRunner tasks;
    host::EventBus bus(tasks);
    int second = 0;
    host::EventBus::SubscriptionId secondId = 0;
    bus.subscribe("e", [&](const Payload&) { bus.unsubscribe(secondId); });
    secondId = bus.subscribe("e", [&](const Payload&) { ++second; });
    ASSERT_TRUE(bus.emit("e", nullptr));
    tasks.drain();
    EXPECT_EQ(second, 0);
    EXPECT_EQ(bus.listenerCount("e"), 1u);
}

TEST(CompanionPage, AcceptsTheFiveTrayActionsAndLogsAnythingElse) {
    test::ManualTaskRunner tasks;
    host::EventBus bus(tasks);
    test::PageLogCapture sink;
    std::vector<ui::TrayAction> actions;
    {
        ui::CompanionPage page(bus, sink);
        page.setTrayHandler([&](ui::TrayAction a) { actions.push_back(a); });
        for (const Payload& p :
             {Payload("toggle-reminders"), Payload("toggle-ai"), Payload("step-out"),
              Payload("shown"), Payload("hidden"), Payload("dance"), Payload(42)}) {
            ASSERT_TRUE(bus.emit("companion://tray", p));
        }
        tasks.drain();
    }
    using A = ui::TrayAction;
    EXPECT_EQ(actions,
              (std::vector<A>{A::ToggleReminders, A::ToggleAi, A::StepOut, A::Shown, A::Hidden}));
    EXPECT_EQ(sink.lines, (std::vector<std::string>{"[APP] Unknown tray action received \"dance\"",
                                                    "[APP] Unknown tray action received 42"}));
    // The page stops listening when it goes away.
    EXPECT_EQ(bus.listenerCount("companion://tray"), 0u);
}

} // namespace
