/*
 * Simulates a character in time that passes only through step(), so a test decides how far a walk
 * or fall gets. Requests change the state and are logged with the current `now`; step() then moves
 * the character and logs its arrival. A walk's `ended` callback is run by endWalk(), whether the
 * walk arrived, was stopped or was cut off by a placement. Tests read the log through requests()
 * and timeOf().
 */
#pragma once

#include "ui/companion/monitors/transition_character.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tiko::test {

// A character on a work area that walks and falls at constant speeds when stepped, and writes
// down what a move between displays asks of it, with the time of each request.
class FakeTransitionCharacter final : public ui::TransitionCharacter {
public:
    struct Event {
        double at;
        std::string what;
    };

    ui::Point at;
    ui::Size box{128, 128};
    ui::Rect workArea;
    double walkSpeed = 300;  // px/s
    double fallSpeed = 1500; // px/s
    double now = 0;
    std::vector<Event> events;

    ui::Point position() const override { return at; }
    ui::Size size() const override { return box; }
    void walkTo(double x, std::function<void()> ended) override {
        // A walk still under way is replaced without its `ended` being called.
        target_ = x;
        ended_ = std::move(ended);
        record("walk to " + number(x));
    }
    void stopWalking() override {
        record("stop");
        endWalk();
    }
    void play(const std::string& clip) override { record("play " + clip); }
    void placeFalling(ui::Point p) override {
        // Position, fall and log entry are set before endWalk(), so a callback that looks at the
        // character or asks for more finds the move already made.
        at = p;
        falling_ = true;
        record("place " + number(p.x) + "," + number(p.y));
        endWalk();
    }
    // Within one pixel of the ground counts as standing, so this can be true while step() still
    // has a last bit of fall to do.
    bool isGrounded() const override { return at.y >= groundY() - 1; }
    void rest() override { record("rest"); }

    // y grows downwards and `at` is the top left corner: a work area ending at 1080 puts a box 128
    // high at 952.
    double groundY() const { return workArea.bottom() - box.height; }

    void step(double dt) {
        now += dt;
        if (target_) {
            const double left = *target_ - at.x;
            const double stride = walkSpeed * dt;
            // At 300 px/s a step of 1/60 s covers 5 px; with 3 px left the target itself is
            // assigned, which makes the exact comparison below reliable.
            at.x = std::abs(left) <= stride ? *target_ : at.x + std::copysign(stride, left);
            if (at.x == *target_) {
                record("arrived");
                endWalk();
            }
        }
        if (falling_) {
            at.y = std::min(groundY(), at.y + fallSpeed * dt);
            falling_ = at.y < groundY();
        }
    }

    // The requests in order, without their times.
    std::vector<std::string> requests() const {
        std::vector<std::string> out;
        for (const Event& e : events) {
            out.push_back(e.what);
        }
        return out;
    }
    // When a request was first made; -1 when it never was.
    double timeOf(const std::string& what) const {
        for (const Event& e : events) {
            if (e.what == what) {
                return e.at;
            }
        }
        return -1;
    }

private:
    // Whole numbers lose their decimals, so 300.0 is logged as "300" but 12.5 as "12.500000".
    static std::string number(double v) {
        const double rounded = std::round(v);
        return rounded == v ? std::to_string(static_cast<long long>(v)) : std::to_string(v);
    }
    void record(std::string what) { events.push_back({now, std::move(what)}); }
    void endWalk() {
        target_.reset();
        // The callback is taken out before it is called, so it runs at most once and may start a
        // new walk without that walk being cleared.
        if (auto ended = std::exchange(ended_, {})) {
            ended();
        }
    }

    std::optional<double> target_;
    std::function<void()> ended_;
    bool falling_ = false;
};

} // namespace tiko::test
