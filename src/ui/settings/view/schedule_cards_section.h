#pragma once

#include "schedule_card_column.h"
#include "schedule_card_widgets.h"
#include "schedule_section_deps.h"
#include "schedule_undo_bar.h"
#include "section_view.h"
#include "ui/settings/schedules/choice_sources.h"

#include <QApplication>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tiko::ui::settings_view {

// What the Reminders and Alarms sections share: one titled block of cards over editors that
// live while the section is shown (leaving it discards what was not saved), and the invitation
// to open a new card. The sections add their own lines above or below the cards.
template <typename Editors, typename CardWidget>
class ScheduleCardsSection : public SectionView {
public:
    using SectionModel = decltype(std::declval<const Editors&>().view());

    // Inside a destructor the call resolves to this class's closed(), not to an override in a
    // derived section. It may run after an earlier closed(), which leaves nothing to undo.
    ~ScheduleCardsSection() override { closed(); }

    // A second call while the section is open keeps the editors and whatever is unsaved in them. A
    // source function that is not set counts as an empty list or an empty id.
    void opened() override {
        if (editors_) {
            return;
        }
        editors_ = makeEditors(schedule_editors::ChoiceSources{
            deps_.avatars ? deps_.avatars() : std::vector<AvatarListEntry>{},
            deps_.onScreenAvatarId ? deps_.onScreenAvatarId() : std::string()});
        unsubscribe_ = editors_->subscribe([this] { redraw(); });
        redraw();
    }

    void closed() override {
        column_.clear();
        undoBar_->hide();
        if (unsubscribe_) {
            unsubscribe_();
            unsubscribe_ = nullptr;
        }
        editors_.reset();
    }

    void setNarrow(bool narrow) override {
        narrow_ = narrow;
        for (CardWidget* card : column_.inOrder()) {
            card->setStacked(narrow);
        }
        invitation_->setStacked(narrow);
    }

    // The avatar on the desktop changed; the pose choices follow it.
    void setOnScreenAvatar(const std::string& id) {
        if (editors_) {
            editors_->setOnScreenAvatar(id);
        }
    }

protected:
    ScheduleCardsSection(ScheduleSectionDeps deps, const QString& title, QWidget* parent)
        : SectionView(parent)
        , deps_(std::move(deps))
        , above_(new QVBoxLayout())
        , cards_(new QVBoxLayout())
        , below_(new QVBoxLayout())
        , column_(cards_, [this](const std::string& id) {
            auto* card = new CardWidget(*editors_, id, this);
            card->setStacked(narrow_);
            return card;
        }) {
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        QVBoxLayout* block = nullptr;
        outer->addWidget(sectionBlock(title, this, &block));
        block->addLayout(above_);
        cards_->setSpacing(12);
        block->addLayout(cards_);
        undoBar_ = new ScheduleUndoBar([this] { undoDelete(); }, this);
        undoBar_->hide();
        invitation_ = new ScheduleInvitation([this] { openNewCard(); }, this);
        block->addWidget(invitation_);
        block->addLayout(below_);
    }

    const ScheduleSectionDeps& deps() const { return deps_; }
    QVBoxLayout* above() const { return above_; }
    QVBoxLayout* below() const { return below_; }

    virtual std::unique_ptr<Editors> makeEditors(schedule_editors::ChoiceSources sources) = 0;
    // The section's own lines, from the model's view of it.
    virtual void drawLines(const SectionModel& view) = 0;

private:
    void openNewCard() {
        if (!editors_) {
            return;
        }
        // The focus step below relies on redraw() having run through the subscription by the time
        // this returns. That redraw lists the new card last, which is where back() finds it.
        editors_->openNewCard();
        // The button that was pressed is gone; the keyboard goes on to the card it opened.
        if (!column_.inOrder().empty()) {
            column_.inOrder().back()->firstField()->setFocus();
        }
    }

    // The card comes back where it was, and the keyboard goes on to it.
    void undoDelete() {
        if (!editors_) {
            return;
        }
        const std::size_t position = undoPosition_;
        editors_->undoDelete();
        const auto& cards = column_.inOrder();
        if (!undoBar_->isVisible() && position < cards.size()) {
            cards[position]->focusOrder().front()->setFocus();
        }
    }

    // The card the keyboard is in, if any.
    std::string focusedCard() const {
        const QWidget* focus = QApplication::focusWidget();
        for (CardWidget* card : column_.inOrder()) {
            if (focus != nullptr && card->isAncestorOf(focus)) {
                return card->objectName().toStdString();
            }
        }
        return {};
    }

    void redraw() {
        const SectionModel view = editors_->view();
        const std::string focused = focusedCard();
        std::vector<const typename decltype(view.cards)::value_type*> cards;
        for (const auto& card : view.cards) {
            cards.push_back(&card);
        }
        if (view.newCard) {
            cards.push_back(&*view.newCard);
        }
        std::vector<std::string> ids;
        for (const auto* card : cards) {
            ids.push_back(card->frame.id);
        }
        column_.show(ids, [&](CardWidget& widget, std::size_t i) { widget.draw(*cards[i]); });
        const bool cardWentAway =
            !focused.empty() && std::find(ids.begin(), ids.end(), focused) == ids.end();
        drawUndo(view.undo, cardWentAway);

        invitation_->setVisible(view.invitation.has_value());
        if (view.invitation) {
            invitation_->draw(*view.invitation);
        }
        drawLines(view);

        std::vector<QWidget*> order;
        for (std::size_t i = 0; i < column_.inOrder().size(); ++i) {
            if (view.undo && undoPosition_ == i) {
                order.push_back(undoBar_->button());
            }
            const std::vector<QWidget*> controls = column_.inOrder()[i]->focusOrder();
            order.insert(order.end(), controls.begin(), controls.end());
        }
        if (view.undo && undoPosition_ >= column_.inOrder().size()) {
            order.push_back(undoBar_->button());
        }
        order.push_back(invitation_->button());
        chainTabOrder(order);
    }

    // The bar stands where the deleted card was. When the keyboard was on that card (its Delete
    // button), it goes on to Undo.
    void drawUndo(const std::optional<schedule_editors::UndoOffer>& offer, bool cardWentAway) {
        cards_->removeWidget(undoBar_);
        if (!offer) {
            undoBar_->hide();
            return;
        }
        undoPosition_ = offer->position;
        undoBar_->draw(*offer);
        cards_->insertWidget(int(std::min<std::size_t>(offer->position, column_.inOrder().size())),
                             undoBar_);
        undoBar_->show();
        if (cardWentAway) {
            undoBar_->button()->setFocus();
        }
    }

    ScheduleSectionDeps deps_;
    std::unique_ptr<Editors> editors_;
    std::function<void()> unsubscribe_;
    QVBoxLayout* above_;
    QVBoxLayout* cards_;
    QVBoxLayout* below_;
    ScheduleCardColumn<CardWidget> column_;
    ScheduleInvitation* invitation_ = nullptr;
    ScheduleUndoBar* undoBar_ = nullptr;
    std::size_t undoPosition_ = 0;
    bool narrow_ = false;
};

} // namespace tiko::ui::settings_view
