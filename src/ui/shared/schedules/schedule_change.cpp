/*
 * Writes and recognises the payload that names the page behind a schedule change; both directions
 * use the same key and writerName, so the text sent and the text compared stay equal.
 */
#include "schedule_change.h"

#include <string_view>

namespace tiko::schedules {
namespace {

constexpr const char* kWriterKey = "writer";

std::string_view writerName(ScheduleWriter writer) {
    switch (writer) {
    case ScheduleWriter::Companion:
        return "companion";
    case ScheduleWriter::Settings:
        return "settings";
    }
    return "";
}

} // namespace

nlohmann::ordered_json scheduleChangePayload(ScheduleWriter writer) {
    return {{kWriterKey, writerName(writer)}};
}

bool announcedBy(const nlohmann::ordered_json& payload, ScheduleWriter writer) {
    if (!payload.is_object()) {
        return false;
    }
    const auto it = payload.find(kWriterKey);
    // The type check comes first because get_ref throws on a mismatch.
    return it != payload.end() && it->is_string() &&
           it->get_ref<const std::string&>() == writerName(writer);
}

} // namespace tiko::schedules
