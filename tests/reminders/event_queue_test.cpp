/*
 * Pins down how the queue orders, replaces, expires and removes entries waiting for their turn.
 * Each test fills its own queue through the entry helper and reads the order back with take, peek,
 * takeAll or drain, so most mistakes show up as a wrong key sequence. Time is a plain number
 * handed to the reading calls, which lets a test step across an expiry without any clock.
 */
#include "support/page_log_capture.h"
#include "ui/companion/reminders/event_queue.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tiko::ui {
namespace {

// The start callback copies the key but holds the vector by pointer, so the vector must outlive
// the last call of start. With the default null, starting the entry does nothing.
EventQueue::Entry entry(std::string key, int priority, std::optional<std::int64_t> expiresAt = {},
                        std::vector<std::string>* started = nullptr) {
    EventQueue::Entry e;
    e.key = key;
    e.priority = priority;
    e.expiresAt = expiresAt;
    e.start = [started, key] {
        if (started) {
            started->push_back(key);
        }
    };
    return e;
}

// Runs until take comes back empty, so the queue is used up afterwards, and entries that have
// expired at now are missing from the result.
std::vector<std::string> drain(EventQueue& q, std::int64_t now) {
    std::vector<std::string> keys;
    while (auto e = q.take(now)) {
        keys.push_back(e->key);
    }
    return keys;
}

TEST(EventQueue, LargerPriorityFirstAndEqualOnesInArrivalOrder) {
    test::PageLogCapture log;
    EventQueue q(log);
    q.push(entry("ai:comment", 25));
    q.push(entry("reminder:water", 30));
    q.push(entry("reminder:eyes", 30));
    q.push(entry("alarm:a", 40));
    q.push(entry("reminder:stand", 30));
    EXPECT_EQ(q.size(), 5u);
    ASSERT_NE(q.peek(0), nullptr);
    EXPECT_EQ(q.peek(0)->key, "alarm:a");
    EXPECT_EQ(q.size(), 5u) << "peek leaves the entry queued";
    EXPECT_EQ(drain(q, 0), (std::vector<std::string>{"alarm:a", "reminder:water", "reminder:eyes",
                                                     "reminder:stand", "ai:comment"}));
    EXPECT_EQ(q.take(0), std::nullopt);
    EXPECT_EQ(q.peek(0), nullptr);
}

TEST(EventQueue, SameKeyReplacesTheQueuedEntryAndGoesBehindItsEquals) {
    test::PageLogCapture log;
    EventQueue q(log);
    std::vector<std::string> started;
    q.push(entry("reminder:water", 30, 1000, &started));
    q.push(entry("reminder:eyes", 30));
    // Replacing costs the entry its place: water was queued before eyes but now comes out after
    // it. The takes at 2000 lie between the two expiries, 1000 and 5000, so water can only come
    // out if the later one is in force.
    q.push(entry("reminder:water", 30, 5000, &started));
    EXPECT_EQ(q.size(), 2u);
    // The replacement's expiry counts: the first one would be gone at 1000.
    auto first = q.take(2000);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->key, "reminder:eyes");
    auto second = q.take(2000);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->key, "reminder:water");
    EXPECT_EQ(second->expiresAt, 5000);
    second->start();
    EXPECT_EQ(started, std::vector<std::string>{"reminder:water"});
}

TEST(EventQueue, EntriesExpireAtTheirMomentNotBefore) {
    test::PageLogCapture log;
    EventQueue q(log);
    q.push(entry("alarm:a:lead", 40, 1000));
    q.push(entry("reminder:water", 30, 2000));
    q.push(entry("ai:comment", 25)); // never expires
    ASSERT_NE(q.peek(999), nullptr);
    EXPECT_EQ(q.peek(999)->key, "alarm:a:lead");
    EXPECT_EQ(q.size(), 3u);
    // The expiry moment itself already counts as expired: at 999 the lead is still there, at 1000
    // it is gone. Peeking also drops expired entries, which is why the size falls from 3 to 2
    // without a take.
    EXPECT_EQ(q.peek(1000)->key, "reminder:water");
    EXPECT_EQ(q.size(), 2u);
    EXPECT_EQ(drain(q, 2000), std::vector<std::string>{"ai:comment"});
}

TEST(EventQueue, RemoveAndClearByPredicate) {
    test::PageLogCapture log;
    EventQueue q(log);
    for (const char* key : {"reminder:water", "alarm:a", "reminder:eyes", "ai:comment"}) {
        q.push(entry(key, 30));
    }
    EXPECT_TRUE(q.remove("alarm:a"));
    EXPECT_FALSE(q.remove("alarm:a"));
    // The predicate selects what goes, not what stays.
    q.clear([](const EventQueue::Entry& e) { return e.key.starts_with("reminder:"); });
    EXPECT_EQ(drain(q, 0), std::vector<std::string>{"ai:comment"});
    q.push(entry("reminder:water", 30));
    q.push(entry("ai:comment", 25));
    q.clear();
    EXPECT_EQ(q.size(), 0u);
}

TEST(EventQueue, TakeAllTakesTheLiveMatchesInOrderAndLeavesTheRestQueued) {
    test::PageLogCapture log;
    EventQueue q(log);
    q.push(entry("reminder:water", 30));
    q.push(entry("alarm:a:lead", 40, 500)); // expired by the time it is taken
    q.push(entry("alarm:a", 40));
    q.push(entry("ai:comment", 25));
    q.push(entry("alarm:b", 40));
    std::vector<std::string> taken;
    for (const auto& e :
         q.takeAll(1000, [](const EventQueue::Entry& e) { return e.key.starts_with("alarm:"); })) {
        taken.push_back(e.key);
    }
    // The lead entry matches the prefix too, but its expiry of 500 lies before 1000, so it is
    // neither returned nor left for the drain below. The two alarms share priority 40 and keep
    // their arrival order.
    EXPECT_EQ(taken, (std::vector<std::string>{"alarm:a", "alarm:b"}));
    EXPECT_EQ(drain(q, 1000), (std::vector<std::string>{"reminder:water", "ai:comment"}));
}

} // namespace
} // namespace tiko::ui
