/*
 * Builds the AI section once and from then on mirrors the panel model. Each control sends its edit
 * to the model; the model's notification runs redraw(), which takes one view and writes it to all
 * the controls without those writes counting as edits. The section also follows its top-level
 * window, whose width decides between table and cards for the rules and whose activation is
 * reported to the model while the section is open. Rebuilt chips and rules bring new widgets, so
 * the tab order is set again after each step that may have replaced them.
 */
#include "ai_section_view.h"

#include "ai_controls.h"
#include "ai_exclusions_view.h"
#include "ai_pose_rules_view.h"
#include "ai_row.h"
#include "toggle_switch.h"
#include "ui/settings/ai/ai_panel_model.h"
#include "ui/settings/ai/panel_labels.h"
#include "value_slider.h"
#include "widget_parts.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>

namespace tiko::ui::settings_view {

namespace labels = settings_ai::labels;
using ai_controls::indexOf;
using ai_controls::labelsOf;
using ai_controls::qt;
using ai_controls::StepSlider;
using ai_controls::valueAt;
using settings_ai::AiPersona;
using settings_ai::AiProvider;
using settings_ai::StatusTone;

namespace {

// The names are values of the "tone" property. Idle leaves the switch and shares the final return,
// which also covers a value outside the enum.
const char* toneName(StatusTone tone) {
    switch (tone) {
    case StatusTone::Pending:
        return "pending";
    case StatusTone::Ok:
        return "ok";
    case StatusTone::Error:
        return "error";
    case StatusTone::Idle:
        break;
    }
    return "idle";
}

template <typename E>
QComboBox* choiceOf(std::string_view accessibleName, QWidget* parent) {
    auto* choice = new QComboBox(parent);
    choice->setAccessibleName(qt(accessibleName));
    choice->setMinimumWidth(200);
    // As wide as two dozen letters, whatever its longest entry: beside its label in the
    // narrowest two-column window there is no room for more (the list shows every entry whole).
    choice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    choice->setMinimumContentsLength(24);
    // Entries stand in the order of the enum's table, so a position in the box can be turned back
    // into a value with valueAt.
    showChoices(choice, ai_controls::labelsOf<E>(), 0);
    return choice;
}

QWidget* lineOf(std::initializer_list<QWidget*> widgets, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : widgets) {
        // Adding a widget to the layout makes the box its parent, whatever parent it was created
        // with.
        line->addWidget(widget);
    }
    return box;
}

void restyle(QWidget* widget) {
    // A style sheet rule that selects by property is not applied again when the property changes;
    // unpolishing and polishing makes it so.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

} // namespace

AiSectionView::AiSectionView(settings_ai::AiPanelModel& model, QWidget* parent)
    : SectionView(parent)
    , model_(model) {
    // The order counts: redraw() uses the controls without null checks, so they must exist before
    // the model can call back.
    build();
    unsubscribe_ = model_.subscribe([this] { redraw(); });
    redraw();
}

AiSectionView::~AiSectionView() {
    // The callback holds a pointer to this view, so the model must drop it before the view is
    // gone.
    unsubscribe_();
}

void AiSectionView::opened() {
    // Remembered so that eventFilter() can ignore window activations while another section is
    // open.
    open_ = true;
    model_.sectionOpened();
}

void AiSectionView::closed() {
    open_ = false;
    model_.sectionClosed();
}

void AiSectionView::setNarrow(bool narrow) {
    for (AiRow* row : rows_) {
        row->setNarrow(narrow);
    }
}

AiRow* AiSectionView::addRow(std::string_view label, QWidget* control, bool stacked,
                             std::vector<QWidget*> described) {
    auto* row = new AiRow(qt(label), control,
                          stacked ? AiRow::Shape::Stacked : AiRow::Shape::Beside, block_);
    // Without a list the control itself carries the hint. Composite controls name their inner
    // widgets, because those take the focus and are what a screen reader reads.
    row->describe(described.empty() ? std::vector<QWidget*>{control} : std::move(described));
    // Rows appear in the order of the addRow calls.
    block_->layout()->addWidget(row);
    rows_.push_back(row);
    return row;
}

void AiSectionView::build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(this);
    frame->setProperty("role", "block");
    // Set before the first addRow, which uses the block as parent and adds to its layout.
    block_ = frame;
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(18, 14, 18, 10);
    column->setSpacing(0);
    auto* title = plainLabel(qt(labels::kBlockTitle), frame);
    title->setProperty("role", "blockTitle");
    column->addWidget(title);
    outer->addWidget(frame);

    enabled_ = new ToggleSwitch(frame);
    enabled_->setAccessibleName(qt(labels::kEnabledRow.label));
    addRow(labels::kEnabledRow.label, enabled_, false)->setHint(qt(labels::kEnabledRow.hint));
    // A toggle made by code would reach the model as well; redraw() blocks the signal for that.
    connect(enabled_, &ToggleSwitch::toggled, this, [this](bool on) { model_.setEnabled(on); });

    provider_ = choiceOf<AiProvider>(labels::kProviderChoiceName, frame);
    addRow(labels::kProviderRow.label, provider_, false)->setHint(qt(labels::kProviderRow.hint));
    connect(provider_, &QComboBox::activated, this,
            [this](int index) { model_.setProvider(valueAt<AiProvider>(index)); });

    modelField_ = ai_controls::makeField(labels::kModelFieldName, frame);
    modelField_->setMinimumWidth(220);
    addRow(labels::kModelRow.label, modelField_, false)->setHint(qt(labels::kModelRow.hint));
    // textEdited reports typing but not setText, so redraw() cannot echo the model's name back to
    // it.
    connect(modelField_, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_.setModel(text.toStdString()); });

    baseUrl_ = ai_controls::makeField(labels::kBaseUrlFieldName, frame);
    baseUrl_->setMinimumWidth(220);
    // The row is kept because its visibility and its hint come from the view; redraw() sets both.
    baseUrlRow_ = addRow(labels::kBaseUrlRow.label, baseUrl_, false);
    connect(baseUrl_, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_.setBaseUrl(text.toStdString()); });

    key_ = ai_controls::makeField(labels::kApiKeyFieldName, frame);
    // The key is masked on screen, while the model still receives the text as typed.
    key_->setEchoMode(QLineEdit::Password);
    saveKey_ = ai_controls::makeButton(labels::kSaveKeyButton, "primary", frame);
    clearKey_ = ai_controls::makeButton(labels::kClearKeyButton, "danger", frame);
    auto* keyLine = lineOf({key_, saveKey_, clearKey_}, frame);
    // Under the key while the system keyring keeps a key command waiting.
    keyringWait_ = new QLabel(frame);
    keyringWait_->setTextFormat(Qt::PlainText);
    cancelKeyringWait_ = ai_controls::makeButton(labels::kCancelKeyringWait, "normal", frame);
    keyringWaitLine_ = lineOf({keyringWait_, cancelKeyringWait_}, frame);
    keyringWaitLine_->layout()->setAlignment(Qt::AlignLeft);
    // Hidden until a view arrives with a waiting text.
    keyringWaitLine_->setVisible(false);
    auto* keyLines = new QWidget(frame);
    auto* keyLinesLayout = new QVBoxLayout(keyLines);
    keyLinesLayout->setContentsMargins(0, 0, 0, 0);
    keyLinesLayout->addWidget(keyLine);
    keyLinesLayout->addWidget(keyringWaitLine_);
    // The control is a container of two lines, so the hint is given to the key field alone.
    keyRow_ = addRow(labels::kApiKeyRow.label, keyLines, true, {key_});
    connect(key_, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_.setKeyText(text.toStdString()); });
    connect(saveKey_, &QPushButton::clicked, this, [this] { model_.saveKey(); });
    connect(clearKey_, &QPushButton::clicked, this, [this] { model_.clearKey(); });
    connect(cancelKeyringWait_, &QPushButton::clicked, this,
            [this] { model_.cancelKeyringWait(); });

    maxTokens_ = new StepSlider(
        settings_ai::kMaxTokensSlider, [this](double value) { model_.setMaxTokens(value); }, frame);
    // The name goes to the inner slider, which takes the focus, not to the StepSlider around it.
    maxTokens_->slider()->setAccessibleName(qt(labels::kMaxTokensRow.label));
    addRow(labels::kMaxTokensRow.label, maxTokens_, false, {maxTokens_->slider()})
        ->setHint(qt(labels::kMaxTokensRow.hint));

    testConnection_ = ai_controls::makeButton(labels::kTestConnectionButton, "normal", frame);
    testOnCompanion_ = ai_controls::makeButton(labels::kTestOnCompanionButton, "primary", frame);
    status_ = plainLabel(frame);
    status_->setProperty("role", "status");
    status_->setWordWrap(true);
    // The text can be marked with the mouse, which lets a long message be copied.
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* testBox = new QWidget(frame);
    auto* testColumn = new QVBoxLayout(testBox);
    testColumn->setContentsMargins(0, 0, 0, 0);
    auto* testButtons = new QHBoxLayout;
    testButtons->addWidget(testConnection_);
    testButtons->addWidget(testOnCompanion_);
    testButtons->addStretch(1);
    testColumn->addLayout(testButtons);
    testColumn->addWidget(status_);
    addRow(labels::kTestRow.label, testBox, true, {testConnection_, testOnCompanion_})
        ->setHint(qt(labels::kTestRow.hint));
    connect(testConnection_, &QPushButton::clicked, this, [this] { model_.testConnection(); });
    connect(testOnCompanion_, &QPushButton::clicked, this, [this] { model_.testOnCompanion(); });

    persona_ = choiceOf<AiPersona>(labels::kPersonaChoiceName, frame);
    addRow(labels::kPersonaRow.label, persona_, false)->setHint(qt(labels::kPersonaRow.hint));
    connect(persona_, &QComboBox::activated, this,
            [this](int index) { model_.setPersona(valueAt<AiPersona>(index)); });

    streak_ = new StepSlider(
        settings_ai::kStreakSlider, [this](double value) { model_.setStreakMinutes(value); },
        frame);
    streak_->slider()->setAccessibleName(qt(labels::kStreakRow.label));
    addRow(labels::kStreakRow.label, streak_, false, {streak_->slider()})
        ->setHint(qt(labels::kStreakRow.hint));

    cooldown_ = new StepSlider(
        settings_ai::kCooldownSlider, [this](double value) { model_.setCooldownMinutes(value); },
        frame);
    cooldown_->slider()->setAccessibleName(qt(labels::kCooldownSliderName));
    addRow(labels::kCooldownRow.label, cooldown_, false, {cooldown_->slider()})
        ->setHint(qt(labels::kCooldownRow.hint));

    cap_ = new StepSlider(
        settings_ai::kCapSlider, [this](double value) { model_.setCapFromSlider(int(value)); },
        frame);
    cap_->slider()->setAccessibleName(qt(labels::kCapRow.label));
    exactCap_ = ai_controls::makeField(labels::kExactCapFieldName, frame);
    exactCap_->setFixedWidth(labels::kExactCapFieldWidth);
    // This is a hint for on-screen keyboards and rejects nothing; the model still gets whatever
    // text was typed.
    exactCap_->setInputMethodHints(Qt::ImhDigitsOnly);
    capRow_ = addRow(labels::kCapRow.label, lineOf({cap_, exactCap_}, frame), false,
                     {cap_->slider(), exactCap_});
    connect(exactCap_, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_.setExactCap(text.toStdString()); });
    // Leaving the field shows the cap as saved (750 becomes 500).
    connect(exactCap_, &QLineEdit::editingFinished, this, [this] {
        // editingFinished also comes with Enter, when the field keeps the focus and showText would
        // leave it alone. The saved cap is therefore written directly.
        const QSignalBlocker quiet(exactCap_);
        exactCap_->setText(QString::number(model_.view().cap.exactValue));
    });

    shareTitles_ = new ToggleSwitch(frame);
    shareTitles_->setAccessibleName(qt(labels::kShareTitlesRow.label));
    addRow(labels::kShareTitlesRow.label, shareTitles_, false)
        ->setHint(qt(labels::kShareTitlesRow.hint));
    connect(shareTitles_, &ToggleSwitch::toggled, this,
            [this](bool on) { model_.setShareTitles(on); });

    exclusions_ = new AiExclusionsView(model_, frame);
    // No chips exist yet, so the chain holds just the filter, the choice and the keywords. These
    // live as long as the view, which matters because the row keeps the pointers; chip buttons are
    // deleted with their chips.
    addRow(labels::kExclusionsRow.label, exclusions_, true, exclusions_->focusChain())
        ->setHint(qt(labels::kExclusionsRow.hint));

    rules_ = new AiPoseRulesView(model_, frame);
    // Here too the rules are not drawn yet, and the chain is the add button, the filter and the
    // refresh button, none of which a rebuild replaces.
    addRow(labels::kPoseRulesRow.label, rules_, true, rules_->focusChain())
        ->setHint(qt(labels::kPoseRulesRow.hint));
}

void AiSectionView::redraw() {
    // One view serves the whole pass, so the controls agree with each other.
    const settings_ai::PanelView view = model_.view();
    {
        // setChecked emits toggled on a change; unblocked, that would call the model again from
        // inside its own notification.
        const QSignalBlocker quiet(enabled_);
        enabled_->setChecked(view.enabled);
    }
    // indexOf gives -1 for a value missing from the table.
    showChoices(provider_, labelsOf<AiProvider>(), indexOf(view.provider));
    ai_controls::showText(modelField_, view.model);
    modelField_->setPlaceholderText(QString::fromStdString(view.modelPlaceholder));
    // A hidden row keeps its place in the tab chain; Qt passes over widgets that are not visible.
    baseUrlRow_->setVisible(view.baseUrlShown);
    baseUrlRow_->setHint(QString::fromStdString(view.baseUrlHint));
    ai_controls::showText(baseUrl_, view.baseUrl);
    baseUrl_->setPlaceholderText(QString::fromStdString(view.baseUrlPlaceholder));

    keyRow_->setHint(QString::fromStdString(view.key.hint));
    ai_controls::showText(key_, view.key.text);
    key_->setPlaceholderText(QString::fromStdString(view.key.placeholder));
    saveKey_->setEnabled(view.key.saveEnabled);
    clearKey_->setVisible(view.key.clearShown);
    clearKey_->setEnabled(view.key.clearEnabled);
    // The waiting text doubles as the switch: when it is empty, the line and its cancel button are
    // hidden.
    keyringWaitLine_->setVisible(!view.key.waiting.empty());
    keyringWait_->setText(QString::fromStdString(view.key.waiting));

    maxTokens_->show(view.maxTokens, view.maxTokensText);
    testConnection_->setEnabled(view.test.buttonsEnabled);
    testOnCompanion_->setEnabled(view.test.buttonsEnabled);
    status_->setVisible(view.test.statusShown);
    status_->setText(QString::fromStdString(view.test.status.text));
    // Polishing is done only when the tone differs. On the first pass the property is unset and
    // reads as an empty string, which differs from "idle", so the first tone is applied too.
    if (status_->property("tone").toString() != toneName(view.test.status.tone)) {
        status_->setProperty("tone", toneName(view.test.status.tone));
        restyle(status_);
    }

    showChoices(persona_, labelsOf<AiPersona>(), indexOf(view.persona));
    streak_->show(view.streakMinutes, view.streakText);
    cooldown_->show(view.cooldownMinutes, view.cooldownText);
    capRow_->setHint(QString::fromStdString(view.cap.hint));
    cap_->show(view.cap.sliderValue, view.cap.sliderText);
    // While the user is typing here the field is left as it is; the saved number appears when
    // editing finishes.
    ai_controls::showText(exactCap_, std::to_string(view.cap.exactValue));
    {
        const QSignalBlocker quiet(shareTitles_);
        shareTitles_->setChecked(view.shareTitles);
    }
    exclusions_->show(view.exclusions);
    rules_->show(view.rules);
    // Comes last, since the two calls above may have replaced chip buttons and rule controls.
    chainFocus();
}

void AiSectionView::chainFocus() {
    // The sliders themselves are listed, not the widgets around them, as the slider is what the
    // keyboard works on.
    std::vector<QWidget*> chain{enabled_,
                                provider_,
                                modelField_,
                                baseUrl_,
                                key_,
                                saveKey_,
                                clearKey_,
                                cancelKeyringWait_,
                                maxTokens_->slider(),
                                testConnection_,
                                testOnCompanion_,
                                persona_,
                                streak_->slider(),
                                cooldown_->slider(),
                                cap_->slider(),
                                exactCap_,
                                shareTitles_};
    for (QWidget* widget : exclusions_->focusChain()) {
        chain.push_back(widget);
    }
    for (QWidget* widget : rules_->focusChain()) {
        chain.push_back(widget);
    }
    // Links neighbours from the front: for a chain a, b, c it sets a to b and then b to c. Each
    // link builds on the one before, so the order of the calls matters.
    for (std::size_t i = 1; i < chain.size(); ++i) {
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    }
}

bool AiSectionView::ruleCards() const {
    // Measures the top-level window, not this view. A window exactly as wide as the limit still
    // gets the table.
    return window()->width() < labels::kRuleCardsBelowWidth;
}

void AiSectionView::followWindowWidth() {
    rules_->setCards(ruleCards());
    // A change of layout rebuilds the rule controls, and new widgets are not yet in the tab order.
    chainFocus();
}

void AiSectionView::showEvent(QShowEvent* event) {
    SectionView::showEvent(event);
    // The top-level window is settled by the time the view is shown, and may differ at a later
    // showing if the view was moved. The filter then leaves the old window, and repeated showings
    // in the same one install nothing.
    if (watchedWindow_ != window()) {
        if (watchedWindow_ != nullptr) {
            watchedWindow_->removeEventFilter(this);
        }
        watchedWindow_ = window();
        watchedWindow_->installEventFilter(this);
    }
    // The window may have been resized while the section was hidden.
    followWindowWidth();
}

void AiSectionView::resizeEvent(QResizeEvent* event) {
    SectionView::resizeEvent(event);
    followWindowWidth();
}

bool AiSectionView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedWindow_) {
        // The window can change width without this view being resized, so resizeEvent() alone
        // would miss some changes.
        if (event->type() == QEvent::Resize) {
            // This reaches a rebuild only when the width crosses the limit, though the tab order
            // is set each time.
            followWindowWidth();
        } else if (event->type() == QEvent::WindowActivate && open_) {
            model_.windowFocused();
        }
    }
    // The window's events are watched and passed on, so the window still handles them itself.
    return SectionView::eventFilter(watched, event);
}

} // namespace tiko::ui::settings_view
