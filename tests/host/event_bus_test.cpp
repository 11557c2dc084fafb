/*
 * Covers event delivery and the reading of tray payloads. Emitting only queues work on the task
 * runner, and listeners run when the test drains it, in the order they subscribed. Tray payloads
 * are turned into actions by a separate parser that gives nothing for what it does not know.
 */
#include "host/events/event_bus.h"
#include "support/manual_task_runner.h"
#include "ui/companion/runtime/tray_action.h"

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
    // Captured by reference because the first listener has to subscribe before the second one's id
    // exists; it is filled in before the event is emitted.
    host::EventBus::SubscriptionId secondId = 0;
    bus.subscribe("e", [&](const Payload&) { bus.unsubscribe(secondId); });
    secondId = bus.subscribe("e", [&](const Payload&) { ++second; });
    ASSERT_TRUE(bus.emit("e", nullptr));
    tasks.drain();
    EXPECT_EQ(second, 0);
    EXPECT_EQ(bus.listenerCount("e"), 1u);
}

TEST(TrayActions, OnlyTheFiveActionStringsAreAccepted) {
    using A = ui::TrayAction;
    // Matching is exact, so "Shown" with a capital fails, and a number, null or an array holding a
    // valid string gives nothing instead of throwing.
    const std::vector<std::pair<Payload, std::optional<A>>> cases = {
        {"toggle-reminders", A::ToggleReminders},
        {"toggle-ai", A::ToggleAi},
        {"step-out", A::StepOut},
        {"shown", A::Shown},
        {"hidden", A::Hidden},
        {"Shown", std::nullopt},
        {"dance", std::nullopt},
        {42, std::nullopt},
        {Payload::array({"shown"}), std::nullopt},
        {nullptr, std::nullopt}};
    for (const auto& [payload, expected] : cases) {
        EXPECT_EQ(ui::parseTrayAction(payload), expected) << payload.dump();
    }
}

} // namespace
