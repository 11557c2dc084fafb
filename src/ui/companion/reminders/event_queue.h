#pragma once

#include "ui/shared/logger/page_logger.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tiko::ui {

// Announcements waiting for their turn: largest priority first, and among equal priorities
// the one queued first. One entry per key.
class EventQueue {
public:
    struct Entry {
        std::string key;
        int priority = 0;
        std::optional<std::int64_t> expiresAt; // dropped once now reaches it
        std::function<void()> start;
    };
    using Predicate = std::function<bool(const Entry&)>;

    explicit EventQueue(PageLogSink& sink);

    // Replaces a queued entry with the same key.
    void push(Entry entry);
    // The next entry that has not expired by `nowMs` (expired ones are dropped), or none.
    const Entry* peek(std::int64_t nowMs);
    std::optional<Entry> take(std::int64_t nowMs);
    bool remove(const std::string& key);
    // Takes out every entry the predicate matches that has not expired by `nowMs`, in order.
    std::vector<Entry> takeAll(std::int64_t nowMs, const Predicate& predicate);
    // Every entry, or only those the predicate matches.
    void clear(const Predicate& predicate = {});
    std::size_t size() const { return entries_.size(); }

private:
    void dropExpired(std::int64_t nowMs);

    PageLogger log_;
    std::vector<Entry> entries_;
};

} // namespace tiko::ui
