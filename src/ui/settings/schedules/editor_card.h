#pragma once

#include <algorithm>
#include <functional>
#include <map>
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
    // Text held in a field that is not a value yet counts as unsaved too: Cancel takes it back.
    bool dirty() const { return isNew_ || working_ != stored_ || !held_.empty(); }
    bool saving() const { return saving_; }
    const std::optional<std::string>& error() const { return error_; }
    // Whether the last change to this field was refused (it would not fit).
    bool refused(Field field) const { return refused_ == field; }
    // What the user typed into this field that is no value yet, if anything.
    const std::string* held(Field field) const {
        const auto it = held_.find(field);
        return it == held_.end() ? nullptr : &it->second;
    }
    bool holdsText() const { return !held_.empty(); }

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
        forgetRefusals();
        saving_ = false;
        isNew_ = false;
        stored_ = std::move(record);
        working_ = stored_;
    }
    // Back to the stored record.
    void cancel() {
        edits_.clear();
        forgetRefusals();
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
        held_.erase(field);
        refused_.reset();
        error_.reset();
        working_ = editsOnto(stored_);
    }
    // The change to this field is not taken; the field keeps its value and says why.
    void refuse(Field field) { refused_ = field; }
    // The field shows `text` until it is corrected; its value stays as it was.
    void hold(Field field, std::string text) {
        held_[field] = std::move(text);
        refused_.reset();
    }

private:
    void forgetRefusals() {
        held_.clear();
        refused_.reset();
    }

    struct Edit {
        Field field;
        std::function<void(Record&)> change;
    };

    Record stored_;
    Record working_;
    std::vector<Edit> edits_;
    std::map<Field, std::string> held_;
    std::optional<Field> refused_;
    bool isNew_;
    bool saving_ = false;
    std::optional<std::string> error_;
};

} // namespace tiko::ui::schedule_editors
