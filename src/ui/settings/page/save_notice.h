#pragma once

#include "ui/shared/page/timer_service.h"

#include <functional>
#include <optional>
#include <string>

namespace tiko::ui::settings_page {

// The page's one notice about saving: "Saved" after every save, so a burst of saves shows a
// single notice that goes away some seconds after the last one; kept while the pointer rests
// on it. A failed save shows "Could not save: …" in its place.
class SaveNotice {
public:
    static constexpr std::int64_t kShownMs = 4000;

    enum class Tone { Saved, Failed };
    struct Shown {
        Tone tone;
        std::string text;
        bool operator==(const Shown&) const = default;
    };

    SaveNotice(TimerService& timers, std::function<void()> changed);
    ~SaveNotice();
    SaveNotice(const SaveNotice&) = delete;
    SaveNotice& operator=(const SaveNotice&) = delete;

    void saved();
    void failed(const std::string& error);
    void hovered(bool inside);

    // Nothing while hidden.
    const std::optional<Shown>& shown() const { return shown_; }

private:
    void show(Shown notice);
    void restartTimer();
    void stopTimer();

    TimerService& timers_;
    std::function<void()> changed_;
    std::optional<Shown> shown_;
    std::optional<TimerService::TimerId> timer_;
    bool hovered_ = false;
};

} // namespace tiko::ui::settings_page
