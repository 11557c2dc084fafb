/*
 * Checks what a round of calls started by tell() does when the listener list changes under it.
 * add() returns a function that takes the listener off again; the tests call such removers during
 * a round, twice, and after the Listeners object is gone, and record who was called as letters in
 * a string.
 */
#include "ui/shared/page/listeners.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using tiko::ui::Listeners;

namespace {

// Three listeners a, b and c, subscribed in that order; `during` runs inside a's call of the
// first round, and the test compares who heard the first and the second round.
struct Round {
    const char* what;
    std::function<void(std::vector<std::function<void()>>& removers, Listeners<int>& listeners,
                       std::string& heard)>
        during;
    const char* first;
    const char* second;
};

TEST(Listeners, ChangesDuringARoundTakeEffectAtOnceForRemovalsAndNextRoundForAdditions) {
    const Round rounds[] = {
        {"nothing changes", [](auto&, auto&, auto&) {}, "abc", "abc"},
        {"a removes itself", [](auto& removers, auto&, auto&) { removers[0](); }, "abc", "bc"},
        {"a removes b, still to come", [](auto& removers, auto&, auto&) { removers[1](); }, "ac",
         "ac"},
        {"a removes b and c",
         [](auto& removers, auto&, auto&) {
             removers[1]();
             removers[2]();
         },
         "a", "a"},
        {"a removes b twice",
         [](auto& removers, auto&, auto&) {
             // The second call must find nothing left to remove: c is still heard in both rounds.
             removers[1]();
             removers[1]();
         },
         "ac", "ac"},
        {"a adds d",
         [](auto&, auto& listeners, auto& heard) {
             (void)listeners.add([&heard](int) { heard += 'd'; });
         },
         "abc", "abcd"},
    };
    for (const Round& round : rounds) {
        Listeners<int> listeners;
        std::string heard;
        std::vector<std::function<void()>> removers;
        bool first = true;
        // This listener captures removers by reference and runs only at tell(), when all three
        // removers are in the vector, so removers[1] and removers[2] exist.
        removers.push_back(listeners.add([&](int) {
            heard += 'a';
            // Runs the change in the first round alone; otherwise "a adds d" would add another d
            // in the second.
            if (std::exchange(first, false)) {
                round.during(removers, listeners, heard);
            }
        }));
        removers.push_back(listeners.add([&](int) { heard += 'b'; }));
        removers.push_back(listeners.add([&](int) { heard += 'c'; }));
        listeners.tell(1);
        EXPECT_EQ(heard, round.first) << round.what;
        heard.clear();
        listeners.tell(2);
        EXPECT_EQ(heard, round.second) << round.what;
    }
}

TEST(Listeners, EveryListenerHearsTheSameArguments) {
    Listeners<const std::string&, int> listeners;
    std::vector<std::string> heard;
    (void)listeners.add(
        [&](const std::string& text, int n) { heard.push_back(text + '1' + std::to_string(n)); });
    (void)listeners.add(
        [&](const std::string& text, int n) { heard.push_back(text + '2' + std::to_string(n)); });
    listeners.tell("x", 7);
    EXPECT_EQ(heard, (std::vector<std::string>{"x17", "x27"}));
}

// Pages unsubscribe from their destructors, in whatever order they are torn down, and a
// listener may close the very page that tells it.
TEST(Listeners, OutlivingOrDestroyingTheOwnerIsSafe) {
    std::function<void()> remove;
    {
        Listeners<> listeners;
        remove = listeners.add([] {});
    }
    // The remover runs after its list is destroyed and must do nothing.
    remove();

    auto owner = std::make_unique<Listeners<>>();
    std::string heard;
    (void)owner->add([&] {
        heard += 'a';
        // Destroys the list in the middle of its own tell(); the round has to end there, so b is
        // not heard, and tell() may not touch the object afterwards.
        owner.reset();
    });
    (void)owner->add([&] { heard += 'b'; });
    owner->tell();
    EXPECT_EQ(heard, "a");
    EXPECT_EQ(owner, nullptr);
}

} // namespace
