/*
 * Keeps waiting entries in a vector sorted by priority, so the front is the next to run. Peek,
 * take and takeAll first drop what has expired by the given time; size does not, so it may count
 * stale entries.
 */
#include "event_queue.h"

#include <algorithm>

namespace tiko::ui {

EventQueue::EventQueue(PageLogSink& sink)
    : log_("REMINDER", sink) {}

void EventQueue::push(Entry entry) {
    if (remove(entry.key)) {
        log_.debug("Event \"" + entry.key + "\" replaced while still queued");
    }
    entries_.push_back(std::move(entry));
    // The stable sort keeps arrival order among equals. A replaced entry was appended again, so it
    // loses its old place and goes behind its equals.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.priority > b.priority; });
}

// The pointer refers into the vector and holds only until the queue next changes.
const EventQueue::Entry* EventQueue::peek(std::int64_t nowMs) {
    dropExpired(nowMs);
    return entries_.empty() ? nullptr : &entries_.front();
}

std::optional<EventQueue::Entry> EventQueue::take(std::int64_t nowMs) {
    dropExpired(nowMs);
    if (entries_.empty()) {
        return std::nullopt;
    }
    Entry first = std::move(entries_.front());
    entries_.erase(entries_.begin());
    return first;
}

bool EventQueue::remove(const std::string& key) {
    const auto removed = std::erase_if(entries_, [&](const Entry& e) { return e.key == key; });
    return removed > 0;
}

std::vector<EventQueue::Entry> EventQueue::takeAll(std::int64_t nowMs, const Predicate& predicate) {
    dropExpired(nowMs);
    // Stable, so both the taken and the kept entries stay in priority order.
    const auto firstKept = std::stable_partition(entries_.begin(), entries_.end(), predicate);
    std::vector<Entry> taken(std::make_move_iterator(entries_.begin()),
                             std::make_move_iterator(firstKept));
    entries_.erase(entries_.begin(), firstKept);
    return taken;
}

void EventQueue::clear(const Predicate& predicate) {
    // Calling an empty std::function throws, so this case is handled first.
    if (!predicate) {
        entries_.clear();
        return;
    }
    std::erase_if(entries_, predicate);
}

void EventQueue::dropExpired(std::int64_t nowMs) {
    const auto expired = std::erase_if(
        entries_, [&](const Entry& e) { return e.expiresAt && *e.expiresAt <= nowMs; });
    if (expired > 0) {
        log_.debug(std::to_string(expired) + " queued event(s) expired");
    }
}

} // namespace tiko::ui
