#pragma once

#include "editor_controls.h"
#include "schedule_lists.h"
#include "ui/shared/page/listeners.h"
#include "ui/shared/page/timer_service.h"
#include "ui/shared/schedules/stored_row.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tiko::ui::schedule_editors {

// The cards of one section over the page's list of its records, and the writes reminders and
// alarms share: save an edited card, save a new one, delete, and undo the delete. A card is
// saved onto its record as it stands in the table at that moment, so a schedule the companion
// moved on meanwhile is kept; a record deleted meanwhile is not brought back. The list changes
// only once the table did.
template <typename Card, typename Repository>
class CardDeck {
public:
    using Record = typename Card::RecordType;
    // How long a deleted card can be brought back.
    static constexpr std::int64_t kUndoMs = 8000;

    CardDeck(const CardDeck&) = delete;
    CardDeck& operator=(const CardDeck&) = delete;

    // Returns the function that removes the listener.
    std::function<void()> subscribe(std::function<void()> listener) {
        return listeners_.add(std::move(listener));
    }

    void save(const std::string& id) {
        Card* card = find(id);
        if (!card || !card->dirty() || card->saving() || !card->savable()) {
            return;
        }
        card->startSaving();
        if (card->isNew()) {
            saveNew(*card);
        } else {
            saveEdited(*card);
        }
        listeners_.tell();
    }

    // An existing card goes back to its record; the new card is discarded.
    void cancel(const std::string& id) {
        if (newCard_ && newCard_->id() == id) {
            newCard_.reset();
        } else if (Card* card = find(id)) {
            card->cancel();
        }
        listeners_.tell();
    }

    // The record deleted last goes back into the table as it was stored, with its id, its
    // schedule and its sort order, and its card where it was.
    void undoDelete() {
        if (!deleted_) {
            return;
        }
        if (const Status saved = repository_.save(deleted_->row.record, deleted_->row.sortOrder);
            !saved.ok()) {
            deleted_->error = "Could not bring it back: " + saved.error();
            listeners_.tell();
            return;
        }
        lists_.announce();
        const auto at = std::min(deleted_->position, list_.size());
        list_.insert(list_.begin() + static_cast<std::ptrdiff_t>(at), deleted_->row.record);
        forgetDeleted();
        follow();
        listeners_.tell();
    }

protected:
    CardDeck(std::vector<Record>& list, Repository& repository, ScheduleLists& lists,
             TimerService& timers)
        : list_(list)
        , repository_(repository)
        , lists_(lists)
        , timers_(timers) {
        follow();
        stopFollowing_ = lists_.subscribe([this] {
            follow();
            listeners_.tell();
        });
    }
    ~CardDeck() {
        stopFollowing_();
        forgetDeleted();
    }

    const std::vector<Card>& cards() const { return cards_; }
    const std::optional<Card>& newCard() const { return newCard_; }
    std::size_t recordCount() const { return list_.size(); }

    // Runs `change` on the card with this id, the new card included, and redraws.
    template <typename Change>
    void change(const std::string& id, Change&& apply) {
        if (Card* card = find(id)) {
            apply(*card);
            listeners_.tell();
        }
    }

    void openNew(Record record) {
        if (!newCard_) {
            newCard_.emplace(std::move(record), true);
            listeners_.tell();
        }
    }

    // The record leaves the table and the list at once, so the companion cannot announce it
    // meanwhile; for a few seconds it can be brought back (`undoDelete`). Its row is read first,
    // so that it comes back with the schedule the companion gave it and its own sort order.
    void remove(const std::string& id) {
        Card* card = findSaved(id);
        if (!card) {
            return;
        }
        auto current = repository_.find(id);
        if (!current) {
            card->fail("Could not delete: " + current.error());
            listeners_.tell();
            return;
        }
        const auto position = static_cast<std::size_t>(
            std::find_if(list_.begin(), list_.end(), [&](const Record& r) { return r.id == id; }) -
            list_.begin());
        auto row = current.value().value_or(
            schedules::StoredRow<Record>{card->stored(), static_cast<std::int64_t>(position)});
        if (const Status removed = repository_.remove(id); !removed.ok()) {
            card->fail("Could not delete: " + removed.error());
            listeners_.tell();
            return;
        }
        lists_.announce();
        std::erase_if(cards_, [&](const Card& c) { return c.id() == id; });
        std::erase_if(list_, [&](const Record& r) { return r.id == id; });
        forgetDeleted();
        deleted_ = Deleted{std::move(row), position, std::nullopt};
        undoTimer_ = timers_.start(kUndoMs, [this] {
            undoTimer_.reset();
            deleted_.reset();
            listeners_.tell();
        });
        listeners_.tell();
    }

    void redraw() { listeners_.tell(); }

    // The section's cards drawn by `draw`; the invitation while no new card is open.
    template <typename SectionView, typename Draw>
    void drawCards(SectionView& view, Draw&& draw, Invitation invitation) const {
        for (const Card& card : cards_) {
            view.cards.push_back(draw(card));
        }
        if (newCard_) {
            view.newCard = draw(*newCard_);
        } else {
            view.invitation = std::move(invitation);
        }
        if (deleted_) {
            const std::string name = Card::shownName(deleted_->row.record);
            // "Deleted “Stand up”", with curly double quotes U+201C and U+201D.
            view.undo = UndoOffer{"Deleted \xE2\x80\x9C" + name + "\xE2\x80\x9D", "Undo",
                                  "Undo deleting " + name,
                                  std::min(deleted_->position, cards_.size()), deleted_->error};
        }
    }

private:
    struct Deleted {
        schedules::StoredRow<Record> row;
        std::size_t position;
        std::optional<std::string> error;
    };

    void forgetDeleted() {
        if (undoTimer_) {
            timers_.cancel(*undoTimer_);
            undoTimer_.reset();
        }
        deleted_.reset();
    }

    Card* find(const std::string& id) {
        if (newCard_ && newCard_->id() == id) {
            return &*newCard_;
        }
        return findSaved(id);
    }
    Card* findSaved(const std::string& id) {
        const auto it =
            std::find_if(cards_.begin(), cards_.end(), [&](const Card& c) { return c.id() == id; });
        return it == cards_.end() ? nullptr : &*it;
    }

    // A new record goes after those the page holds.
    void saveNew(Card& card) {
        const Record record = card.working();
        if (const Status saved = repository_.save(record, static_cast<std::int64_t>(list_.size()));
            !saved.ok()) {
            card.fail("Could not save: " + saved.error());
            return;
        }
        lists_.announce();
        list_.push_back(record);
        cards_.emplace_back(record, false);
        newCard_.reset();
    }

    // An edited record keeps the sort order its row has. Saving it first in order (0) would
    // move its card to the top as soon as the companion writes the list back after a firing,
    // and the page reads the table again, while the user is still looking at it.
    void saveEdited(Card& card) {
        auto current = repository_.find(card.id());
        if (!current) {
            card.fail("Could not save: " + current.error());
            return;
        }
        if (!current.value()) {
            card.fail("Could not save: it is no longer stored");
            return;
        }
        const Record record = card.editsOnto(std::move(current.value()->record));
        if (const Status saved = repository_.save(record, current.value()->sortOrder);
            !saved.ok()) {
            card.fail("Could not save: " + saved.error());
            return;
        }
        lists_.announce();
        for (Record& r : list_) {
            if (r.id == record.id) {
                r = record;
            }
        }
        card.saved(record);
    }

    // The cards of the list as it is now: each keeps its unsaved edits over its fresh record.
    void follow() {
        std::vector<Card> next;
        next.reserve(list_.size());
        for (const Record& record : list_) {
            if (Card* card = findSaved(record.id)) {
                card->rebase(record);
                next.push_back(std::move(*card));
            } else {
                next.emplace_back(record, false);
            }
        }
        cards_ = std::move(next);
    }

    std::vector<Record>& list_;
    Repository& repository_;
    ScheduleLists& lists_;
    TimerService& timers_;
    std::vector<Card> cards_;
    std::optional<Deleted> deleted_;
    std::optional<TimerService::TimerId> undoTimer_;
    std::optional<Card> newCard_;
    Listeners<> listeners_;
    std::function<void()> stopFollowing_;
};

} // namespace tiko::ui::schedule_editors
