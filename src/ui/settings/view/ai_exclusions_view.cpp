/*
 * Draws the exclusions of the AI panel and reports edits of them to the model. Data comes in
 * through show(), which keeps a copy of the view so that a later click on an entry can be traced
 * back to its program. Edits go out as they happen, except that keyword text is also committed
 * when its area loses focus. Chips are rebuilt when their list changes, which replaces their
 * buttons, so a focus chain fetched earlier goes stale.
 */
#include "ai_exclusions_view.h"

#include "ai_controls.h"
#include "ui/settings/ai/ai_panel_model.h"
#include "ui/settings/ai/panel_labels.h"
#include "widget_parts.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tiko::ui::settings_view {

namespace labels = settings_ai::labels;
using ai_controls::qt;

AiExclusionsView::AiExclusionsView(settings_ai::AiPanelModel& model, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , filter_(ai_controls::makeField(labels::kExclusionFilterName, this))
    , choice_(new QComboBox(this))
    , chipGroup_(new QWidget(this))
    , chipList_(new QVBoxLayout(chipGroup_))
    , keywords_(new QPlainTextEdit(this))
    , failed_(plainLabel(qt(labels::kExclusionCatalogueFailed), this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* pickers = new QHBoxLayout;
    filter_->setPlaceholderText(qt(labels::kFilterPlaceholder));
    choice_->setAccessibleName(qt(labels::kExclusionChoiceName));
    choice_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Width follows these 24 characters and not the longest program name, which could otherwise
    // widen the page.
    choice_->setMinimumContentsLength(24);
    pickers->addWidget(filter_, 1);
    pickers->addWidget(choice_, 2);
    column->addLayout(pickers);

    chipGroup_->setAccessibleName(qt(labels::kChipGroupName));
    // A Maximum height keeps the group from growing taller than its chips need.
    chipGroup_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    chipList_->setContentsMargins(0, 0, 0, 0);
    chipList_->setSpacing(4);
    column->addWidget(chipGroup_);

    keywords_->setAccessibleName(qt(labels::kKeywordsName));
    keywords_->setPlaceholderText(qt(labels::kKeywordsPlaceholder));
    // Tab moves on to the next control; otherwise it would insert a tab and hold the keyboard
    // here.
    keywords_->setTabChangesFocus(true);
    const int lineHeight = keywords_->fontMetrics().lineSpacing();
    keywords_->setFixedHeight(lineHeight * labels::kKeywordsLines + 20);
    // QPlainTextEdit has no signal for the end of editing, so the loss of focus is caught in
    // eventFilter().
    keywords_->installEventFilter(this);
    column->addWidget(keywords_);

    failed_->setProperty("role", "muted");
    failed_->setWordWrap(true);
    column->addWidget(failed_);

    // textEdited is emitted for typing but not for setText, so drawing the filter does not call
    // the model.
    connect(filter_, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_.setExclusionFilter(text.toStdString()); });
    connect(choice_, &QComboBox::activated, this, [this](int index) {
        // Entry 0 is the empty one and adds nothing. The box is filled from shown_.choices in
        // order, so entry 3 stands for choices[3].
        if (index > 0 && index < int(shown_.choices.size())) {
            model_.addExcludedApp(shown_.choices[std::size_t(index)].pick.appId);
        }
        // The choice is an action, not a value: it goes back to its empty entry.
        choice_->setCurrentIndex(0);
    });
    // Unlike textEdited, textChanged also fires for text set by code; showText blocks signals for
    // that reason.
    connect(keywords_, &QPlainTextEdit::textChanged, this,
            [this] { model_.setKeywordText(keywords_->toPlainText().toStdString()); });
}

bool AiExclusionsView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == keywords_ && event->type() == QEvent::FocusOut) {
        // The event is observed, not consumed: it still goes on to the base class and the text
        // area.
        model_.commitKeywords();
    }
    return QWidget::eventFilter(watched, event);
}

void AiExclusionsView::show(const settings_ai::ExclusionsView& view) {
    // Compared before shown_ is overwritten, or the lists would always match. The empty test makes
    // the first call run showChips even without chips, which hides the group.
    const bool chipsChanged = view.chips != shown_.chips || chipButtons_.empty();
    shown_ = view;
    ai_controls::showText(filter_, view.filter);
    std::vector<QString> entries;
    for (const settings_ai::AppChoice& choice : view.choices) {
        entries.push_back(QString::fromStdString(choice.label));
    }
    showChoices(choice_, entries, 0);
    if (chipsChanged) {
        showChips(view.chips);
    }
    ai_controls::showText(keywords_, view.keywordText);
    failed_->setVisible(view.catalogueFailed);
}

void AiExclusionsView::showChips(const std::vector<settings_ai::ExclusionChip>& chips) {
    // Read before the old buttons go, because afterwards nothing tells where the keyboard was.
    const bool hadFocus = std::any_of(chipButtons_.begin(), chipButtons_.end(),
                                      [](QWidget* button) { return button->hasFocus(); });
    // Later: the chip's own button may be the one being clicked.
    while (QLayoutItem* item = chipList_->takeAt(0)) {
        // Deletion waits for the event loop, so the old chip is hidden now to keep it from showing
        // beside the new ones.
        item->widget()->hide();
        item->widget()->deleteLater();
        // takeAt hands over the layout item, which is separate from its widget and has to be
        // deleted here.
        delete item;
    }
    chipButtons_.clear();
    for (const settings_ai::ExclusionChip& chip : chips) {
        auto* frame = new QFrame(chipGroup_);
        frame->setProperty("role", "chip");
        auto* line = new QHBoxLayout(frame);
        line->setContentsMargins(10, 2, 2, 2);
        line->addWidget(plainLabel(QString::fromStdString(chip.label), frame), 1);
        auto* remove = ai_controls::makeButton(labels::kChipRemoveButton, "chip", frame);
        remove->setAccessibleName(QString::fromStdString(chip.removeName));
        // The handler outlives the chip list passed in, so it captures its own copy of the id.
        const std::string appId = chip.appId;
        connect(remove, &QPushButton::clicked, this,
                [this, appId] { model_.removeExcludedApp(appId); });
        line->addWidget(remove);
        chipList_->addWidget(frame, 0, Qt::AlignLeft);
        chipButtons_.push_back(remove);
    }
    chipGroup_->setVisible(!chips.empty());
    // The removed chip's button is gone; the keyboard stays among the chips or at the choice.
    if (hadFocus) {
        (chipButtons_.empty() ? static_cast<QWidget*>(choice_) : chipButtons_.front())->setFocus();
    }
}

std::vector<QWidget*> AiExclusionsView::focusChain() const {
    std::vector<QWidget*> chain{filter_, choice_};
    // Chips stand between the choice and the keywords, as on screen.
    chain.insert(chain.end(), chipButtons_.begin(), chipButtons_.end());
    chain.push_back(keywords_);
    return chain;
}

} // namespace tiko::ui::settings_view
