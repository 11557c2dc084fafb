#pragma once

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tiko::ui::schedule_editors {

// One editor card: the record as last read from the table, the user's edits to it, and the
// working copy those edits make of it. An edit is kept as the change it makes (with any time
// it was made at), so it can be laid again on a fresher record: the companion may have moved
// the schedule on since the card was opened, and only what the user touched is theirs to save.
template <typename Record, typename Field>
class EditorCard {
public:
    using RecordType = Record;

    EditorCard(Record stored, bool isNew)
        : stored_(stored)
        , working_(std::move(stored))
        , isNew_(isNew) {}

    const std::string& id() const { return working_.id; }
    const Record& stored() const { return stored_; }
    const Record& working() const { return working_; }
    bool isNew() const { return isNew_; }
    bool dirty() const { return isNew_ || working_ != stored_; }
    bool saving() const { return saving_; }
    const std::optional<std::string>& error() const { return error_; }

    void startSaving() {
        saving_ = true;
        error_.reset();
    }
    void fail(std::string error) {
        saving_ = false;
        error_ = std::move(error);
    }
    // The record as written: it is now the stored one, and nothing is left unsaved.
    void saved(Record record) {
        edits_.clear();
        saving_ = false;
        isNew_ = false;
        stored_ = std::move(record);
        working_ = stored_;
    }
    // Back to the stored record.
    void cancel() {
        edits_.clear();
        error_.reset();
        working_ = stored_;
    }
    // The record as it stands now, with the user's edits on top.
    Record editsOnto(Record fresh) const {
        for (const auto& edit : edits_) {
            edit.change(fresh);
        }
        return fresh;
    }
    void rebase(Record fresh) {
        stored_ = std::move(fresh);
        working_ = editsOnto(stored_);
    }

protected:
    // A later edit of the same field replaces the earlier one and counts as the latest.
    void edit(Field field, std::function<void(Record&)> change) {
        edits_.erase(std::remove_if(edits_.begin(), edits_.end(),
                                    [&](const Edit& e) { return e.field == field; }),
                     edits_.end());
        edits_.push_back({field, std::move(change)});
        error_.reset();
        working_ = editsOnto(stored_);
    }

private:
    struct Edit {
        Field field;
        std::function<void(Record&)> change;
    };

    Record stored_;
    Record working_;
    std::vector<Edit> edits_;
    bool isNew_;
    bool saving_ = false;
    std::optional<std::string> error_;
};

} // namespace tiko::ui::schedule_editors
