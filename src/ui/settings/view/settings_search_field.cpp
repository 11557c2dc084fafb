/*
 * Filters the section list and marks the labels of matching rows as the user types. Typing and
 * refresh() both end in apply(), which runs the search, hides the list rows without a match and
 * stores the labels to mark; highlight() then sets a "match" property on them for the style sheet
 * to colour. When typing moves the list to another section, the page redraws and comes back
 * through refresh(), so the marks are worked out again for that section. follow() has to come
 * first, because the list and the panel are null until then.
 */
#include "settings_search_field.h"

#include "ui/settings/page/settings_search.h"
#include "widget_parts.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace tiko::ui::settings_view {

using settings_page::SettingsPage;

namespace {

// Escape first empties the field; only an empty field lets it through to the window, which
// closes on it. Return and Down hand the keyboard on to the section list.
class SearchLineEdit final : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    QWidget* next = nullptr;

protected:
    bool event(QEvent* event) override {
        // Qt sends ShortcutOverride before it tries a key as a shortcut. Accepting it makes Escape
        // arrive as an ordinary key press, so keyPressEvent() can clear the text; otherwise an
        // Escape shortcut of the window would win.
        if (event->type() == QEvent::ShortcutOverride &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !text().isEmpty()) {
            event->accept();
            return true;
        }
        return QLineEdit::event(event);
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape && !text().isEmpty()) {
            // Clearing emits textChanged, so apply(true) runs with an empty query.
            clear();
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
            event->key() == Qt::Key_Down) {
            if (next != nullptr) {
                next->setFocus(Qt::OtherFocusReason);
            }
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
};

// The index in settingsSections() serves as the list row, so the list must hold one item per
// section in that order. Rows are hidden and not removed, which keeps these numbers valid. An
// unknown id gives row 0.
int sectionRow(settings_page::SectionId id) {
    const auto& all = settings_page::settingsSections();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].id == id) {
            return int(i);
        }
    }
    return 0;
}

} // namespace

SettingsSearchField::SettingsSearchField(SettingsPage& page, QWidget* parent)
    : QWidget(parent)
    , page_(page)
    , field_(new SearchLineEdit(this))
    , noMatch_(labelOf(QStringLiteral("No settings match"), "muted", this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 4);
    column->setSpacing(8);
    field_->setObjectName(QStringLiteral("settingsSearch"));
    field_->setAccessibleName(QStringLiteral("Search settings"));
    field_->setPlaceholderText(QStringLiteral("Search settings…"));
    field_->setClearButtonEnabled(true);
    // Usable only once the page has its settings, as the section list.
    field_->setEnabled(false);
    noMatch_->setContentsMargins(10, 0, 0, 0);
    noMatch_->hide();
    column->addWidget(field_);
    column->addWidget(noMatch_);

    connect(field_, &QLineEdit::textChanged, this, [this] { apply(true); });
    auto* find = new QShortcut(QKeySequence::Find, this);
    find->setContext(Qt::WindowShortcut);
    connect(find, &QShortcut::activated, this, [this] {
        field_->setFocus(Qt::ShortcutFocusReason);
        field_->selectAll();
    });
}

void SettingsSearchField::follow(QListWidget* sections, QWidget* panel) {
    sections_ = sections;
    panel_ = panel;
    static_cast<SearchLineEdit*>(field_)->next = sections;
}

void SettingsSearchField::refresh() {
    apply(false);
}

void SettingsSearchField::apply(bool followFirstMatch) {
    // Until the page is ready the field stays disabled; the first refresh() after that enables it.
    if (page_.phase() != SettingsPage::Phase::Ready || sections_ == nullptr) {
        return;
    }
    field_->setEnabled(true);
    const settings_page::SearchOutcome outcome = settings_page::searchSettings(
        field_->text().toStdString(), settings_page::searchIndex(page_.settings(), page_.facts()));
    for (const settings_page::SectionInfo& section : settings_page::settingsSections()) {
        sections_->setRowHidden(sectionRow(section.id), !outcome.shows(section.id));
    }
    noMatch_->setVisible(outcome.filtering && outcome.sections.empty());
    // Kept in a member because the queued highlight() below runs later and must use the newest
    // result.
    highlighted_ = outcome.rowLabelsIn(page_.section());
    if (followFirstMatch) {
        const auto shown = outcome.sectionToShow(page_.section());
        if (shown && *shown != page_.section()) {
            // The list tells the page, whose redraw comes back here through refresh().
            sections_->setCurrentRow(sectionRow(*shown));
            // highlight() is left to the nested refresh(), which passes false and so cannot move
            // the list again.
            return;
        }
    }
    highlight();
    // A section that builds its rows when it opens has them only after this turn.
    QMetaObject::invokeMethod(
        this, [this] { highlight(); }, Qt::QueuedConnection);
}

void SettingsSearchField::highlight() {
    for (QLabel* label : panel_->findChildren<QLabel*>()) {
        if (label->property("role").toString() != QLatin1String("label")) {
            continue;
        }
        const std::string text = label->text().toStdString();
        const bool match =
            std::find(highlighted_.begin(), highlighted_.end(), text) != highlighted_.end();
        // Only labels whose state changes are restyled. A label without the property reads as
        // false. Qt does not re-evaluate property selectors by itself, hence the unpolish and
        // polish.
        if (label->property("match").toBool() != match) {
            label->setProperty("match", match);
            label->style()->unpolish(label);
            label->style()->polish(label);
        }
    }
}

} // namespace tiko::ui::settings_view
