#include "activity_wire.h"

#include "ui/shared/page/page_surface.h"

#include <array>
#include <cstdint>

namespace tiko::ui::activity_wire {
namespace {

// Indexed by CommentMood, for moodName() and readMood() alike; keep the order of the enum.
constexpr std::array<std::string_view, 3> kMoods = {"funny", "sad", "extraordinary"};

// Reads the members of one answer object; the first member that is missing or of the wrong
// type makes the whole answer malformed.
class AnswerReader {
public:
    // Both arguments are only referred to, so what they point at must outlive the reader.
    AnswerReader(const Json& answer, std::string_view command)
        : answer_(answer)
        , command_(command) {
        if (!answer.is_object()) {
            fail("not an object");
        }
    }

    std::string text(const char* key) {
        const Json* v = find(key);
        if (!v || !v->is_string()) {
            fail(std::string("no text `") + key + "`");
            return {};
        }
        return v->get<std::string>();
    }
    // Absent or null gives nothing.
    std::optional<std::string> optionalText(const char* key) {
        const Json* v = find(key);
        if (!v || v->is_null()) {
            return std::nullopt;
        }
        if (!v->is_string()) {
            fail(std::string("`") + key + "` is not a text");
            return std::nullopt;
        }
        return v->get<std::string>();
    }
    // Accepts whole numbers from 0 to 4294967295; 3.0, -1 and 4294967296 are refused.
    std::int64_t count(const char* key) {
        const Json* v = find(key);
        const bool whole =
            v && v->is_number_integer() && (v->is_number_unsigned() || v->get<std::int64_t>() >= 0);
        if (!whole || v->get<std::uint64_t>() > UINT32_MAX) {
            fail(std::string("no count `") + key + "`");
            return 0;
        }
        return static_cast<std::int64_t>(v->get<std::uint64_t>());
    }
    // Only the first reason is kept. A missing mood is reported as a missing text, and the
    // "unknown mood" that follows from the blank string is ignored.
    void fail(const std::string& why) {
        if (error_.empty()) {
            error_ = "Malformed answer to " + std::string(command_) + ": " + why;
        }
    }
    // A partly filled value is discarded when something failed, so the caller gets the error
    // alone.
    template <typename T>
    Result<T> result(T value) const {
        if (!error_.empty()) {
            return Result<T>::failure(error_);
        }
        return value;
    }

private:
    // Guards the lookup for an answer that is not an object; the constructor has already noted
    // that fault.
    const Json* find(const char* key) const {
        if (!answer_.is_object()) {
            return nullptr;
        }
        const auto it = answer_.find(key);
        return it == answer_.end() ? nullptr : &*it;
    }

    const Json& answer_;
    std::string_view command_;
    std::string error_;
};

Json optionalJson(const std::optional<std::string>& text) {
    return text ? Json(*text) : Json(nullptr);
}

} // namespace

std::string_view moodName(CommentMood mood) {
    return kMoods[static_cast<std::size_t>(mood)];
}

// Matches exactly, case included; an unknown name gives nothing, which readCommentResult() turns
// into a failure.
std::optional<CommentMood> readMood(std::string_view text) {
    for (std::size_t i = 0; i < kMoods.size(); ++i) {
        if (kMoods[i] == text) {
            return static_cast<CommentMood>(i);
        }
    }
    return std::nullopt;
}

Json activeWindowArgs(bool shareTitles, const std::vector<std::string>& userBlocklist) {
    return Json{{"shareTitles", shareTitles}, {"userBlocklist", userBlocklist}};
}

Result<ActiveWindow> readActiveWindow(const Json& answer) {
    AnswerReader r(answer, pageCommand("get_active_window"));
    ActiveWindow window;
    const std::string status = r.text("status");
    if (status == "ok") {
        window.status = WindowStatus::Ok;
        window.appId = r.text("appId");
        window.appName = r.text("appName");
        window.processName = r.text("processName");
        window.title = r.optionalText("title");
    } else if (status == "blocked") {
        window.status = WindowStatus::Blocked;
    } else if (status == "unavailable") {
        window.status = WindowStatus::Unavailable;
    } else {
        r.fail("unknown status \"" + status + "\"");
    }
    return r.result(std::move(window));
}

Json commentRequestArgs(const CommentRequest& request) {
    Json body;
    body["provider"] = request.provider;
    body["model"] = request.model;
    body["baseUrl"] = request.baseUrl;
    body["maxTokens"] = request.maxTokens;
    body["maxCallsPerDay"] = request.maxCallsPerDay;
    body["localDate"] = request.localDate;
    body["enforceDailyLimit"] = request.enforceDailyLimit;
    body["avatarName"] = request.avatarName;
    body["persona"] = request.persona;
    body["category"] = std::string(categoryName(request.category));
    body["appName"] = request.appName;
    // Sent as null when there is no title, whereas lifecycleEvent below is left out altogether.
    body["sanitizedTitle"] = optionalJson(request.sanitizedTitle);
    body["streakMinutes"] = request.streakMinutes;
    body["timeOfDay"] = std::string(dayPartName(request.timeOfDay));
    body["recentMessages"] = request.recentMessages;
    body["availablePoses"] = request.availablePoses;
    if (request.lifecycleEvent) {
        body["lifecycleEvent"] = std::string(triggerName(*request.lifecycleEvent));
    }
    // The whole body sits under a single member, unlike the flat arguments of the other two calls.
    return Json{{"request", std::move(body)}};
}

Result<CommentResult> readCommentResult(const Json& answer) {
    AnswerReader r(answer, pageCommand("generate_activity_comment"));
    CommentResult result;
    const std::string mood = r.text("mood");
    if (const auto known = readMood(mood)) {
        result.mood = *known;
    } else {
        r.fail("unknown mood \"" + mood + "\"");
    }
    result.message = r.text("message");
    result.model = r.optionalText("model");
    result.pose = r.optionalText("pose");
    return r.result(std::move(result));
}

Json dailyUsageArgs(const std::string& localDate) {
    return Json{{"localDate", localDate}};
}

Result<DailyUsage> readDailyUsage(const Json& answer) {
    AnswerReader r(answer, pageCommand("get_ai_daily_usage"));
    DailyUsage usage;
    usage.date = r.text("date");
    usage.count = r.count("count");
    return r.result(std::move(usage));
}

} // namespace tiko::ui::activity_wire
