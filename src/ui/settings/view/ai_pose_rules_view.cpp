/*
 * Shows the pose rules as a table or as cards and passes the tools below them on to the model.
 * show() takes a new view and decides between two paths: when the rows keep their ids, order and
 * kind of cell, the existing controls are updated in place, otherwise they are all built again.
 * Switching the layout also rebuilds, from the view kept last. A rebuild replaces the widgets, so
 * it carries the keyboard focus over itself, and callers have to fetch the focus chain anew.
 */
#include "ai_pose_rules_view.h"

#include "ai_controls.h"
#include "ai_rule_controls.h"
#include "ui/settings/ai/ai_panel_model.h"
#include "ui/settings/ai/panel_labels.h"
#include "widget_parts.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

namespace tiko::ui::settings_view {

namespace labels = settings_ai::labels;
using ai_controls::qt;

namespace {

// Counted from 0, so the third column; it takes the table's spare width.
constexpr int kAppColumn = 2;

QLabel* columnTitle(std::size_t column, QWidget* parent) {
    auto* title = plainLabel(qt(labels::kRuleColumns[column]), parent);
    title->setProperty("role", "muted");
    return title;
}

} // namespace

AiPoseRulesView::AiPoseRulesView(settings_ai::AiPanelModel& model, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , empty_(plainLabel(qt(labels::kNoRules), this))
    , table_(new QWidget(this))
    , tableLayout_(new QVBoxLayout(table_))
    , add_(ai_controls::makeButton(labels::kAddRuleButton, "normal", this))
    , filter_(ai_controls::makeField(labels::kRuleFilterName, this))
    , refresh_(ai_controls::makeButton("", "normal", this))
    , note_(plainLabel(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    empty_->setProperty("role", "muted");
    empty_->setWordWrap(true);
    column->addWidget(empty_);
    table_->setAccessibleName(qt(labels::kRulesTableName));
    tableLayout_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(table_);

    auto* tools = new QHBoxLayout;
    filter_->setPlaceholderText(qt(labels::kFilterPlaceholder));
    tools->addWidget(add_);
    tools->addWidget(filter_, 1);
    tools->addWidget(refresh_);
    column->addLayout(tools);
    note_->setProperty("role", "muted");
    note_->setWordWrap(true);
    column->addWidget(note_);

    connect(add_, &QPushButton::clicked, this, [this] { model_.addPoseRule(); });
    connect(filter_, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_.setRuleFilter(text.toStdString()); });
    connect(refresh_, &QPushButton::clicked, this, [this] { model_.refreshCatalogue(); });
}

void AiPoseRulesView::show(const settings_ai::PoseRulesView& view) {
    shown_ = view;
    std::vector<std::string> shape;
    for (const settings_ai::PoseRuleRow& row : view.rows) {
        // A rule "a" with a text field gives "a#text". The kind of cell is part of the shape
        // because a rule's controls are built for one kind and update() cannot swap it.
        shape.push_back(row.id +
                        (row.appCell == settings_ai::RuleAppCell::TextField ? "#text" : "#choice"));
    }
    // With no rows on the first call both shapes are empty and equal; the null test still gets a
    // body built.
    if (shape != shape_ || body_ == nullptr) {
        shape_ = std::move(shape);
        rebuild();
    } else {
        // Equal shapes mean that rule i and row i have the same id, so one index serves both
        // lists.
        for (std::size_t i = 0; i < rules_.size(); ++i) {
            rules_[i]->update(view.rows[i]);
        }
    }
    empty_->setVisible(view.rows.empty());
    table_->setVisible(!view.rows.empty());
    ai_controls::showText(filter_, view.filter);
    refresh_->setText(QString::fromStdString(view.refreshText));
    refresh_->setEnabled(view.refreshEnabled);
    note_->setText(QString::fromStdString(view.note));
}

void AiPoseRulesView::setCards(bool cards) {
    // The window's width is reported on each resize; without this test the controls would be
    // rebuilt on all of them.
    if (cards_ != cards) {
        cards_ = cards;
        rebuild();
    }
}

void AiPoseRulesView::rebuild() {
    struct Spot {
        std::string ruleId;
        std::size_t cell;
    };
    // The focus is noted as a rule id and a cell number, since the widget itself does not survive
    // the rebuild.
    std::optional<Spot> focused;
    for (const AiRuleControls* rule : rules_) {
        const auto cells = rule->cells();
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (cells[i]->hasFocus()) {
                focused = Spot{rule->ruleId(), i};
            }
        }
    }
    // Later: the control being used may be the one that asked for the rebuild.
    if (body_ != nullptr) {
        // Hidden at once because deleteLater leaves the old body in place until the event loop
        // runs.
        body_->hide();
        body_->deleteLater();
    }
    // This drops pointers only; it deletes nothing.
    rules_.clear();
    body_ = new QWidget(table_);
    // shown_ has to be current here, which is why show() stores the view before it compares
    // shapes.
    for (const settings_ai::PoseRuleRow& row : shown_.rows) {
        rules_.push_back(new AiRuleControls(row, model_, body_));
    }
    if (cards_) {
        layOutCards(body_);
    } else {
        layOutTable(body_);
    }
    tableLayout_->addWidget(body_);
    if (!focused) {
        return;
    }
    for (const AiRuleControls* rule : rules_) {
        if (rule->ruleId() == focused->ruleId) {
            // Cells come in column order whichever layout is used, so the number still points to
            // the same control after a switch between table and cards.
            rule->cells()[focused->cell]->setFocus();
            return;
        }
    }
    // The rule went with its "Remove" button.
    add_->setFocus();
}

void AiPoseRulesView::layOutTable(QWidget* body) {
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    for (std::size_t column = 0; column < AiRuleControls::kCells; ++column) {
        grid->addWidget(columnTitle(column, body), 0, int(column));
    }
    // Row 0 holds the titles, so rule 0 goes to grid row 1.
    for (std::size_t r = 0; r < rules_.size(); ++r) {
        const auto cells = rules_[r]->cells();
        for (std::size_t column = 0; column < cells.size(); ++column) {
            grid->addWidget(cells[column], int(r) + 1, int(column));
        }
    }
    grid->setColumnStretch(kAppColumn, 1);
}

void AiPoseRulesView::layOutCards(QWidget* body) {
    auto* list = new QVBoxLayout(body);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(8);
    for (AiRuleControls* rule : rules_) {
        auto* card = new QFrame(body);
        card->setProperty("role", "ruleCard");
        auto* grid = new QGridLayout(card);
        grid->setContentsMargins(10, 8, 10, 8);
        grid->setVerticalSpacing(2);
        grid->setHorizontalSpacing(12);
        const auto cells = rule->cells();
        for (std::size_t i = 0; i < cells.size(); ++i) {
            // Cells go in pairs, each pair taking a row of titles and a row of controls. Cell 3
            // gives row 2 and column 1, with its title in row 2 and its control in row 3; the last
            // one, cell 6, stands alone with its title in row 6 and its control in row 7.
            const int row = int(i / 2) * 2;
            const int column = int(i % 2);
            grid->addWidget(columnTitle(i, card), row, column);
            cells[i]->setParent(card);
            // The switch and the button keep their size; the fields fill their half.
            const bool ownSize = i == 0 || i + 1 == cells.size();
            if (!ownSize) {
                cells[i]->setSizePolicy(QSizePolicy::Expanding,
                                        cells[i]->sizePolicy().verticalPolicy());
            }
            // An empty alignment lets a field fill its grid cell, while AlignLeft holds a control
            // at its own size.
            grid->addWidget(cells[i], row + 1, column, ownSize ? Qt::AlignLeft : Qt::Alignment());
        }
        // Equal stretch shares the spare width evenly between the two halves.
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
        list->addWidget(card);
    }
}

std::vector<QWidget*> AiPoseRulesView::focusChain() const {
    std::vector<QWidget*> chain;
    for (const AiRuleControls* rule : rules_) {
        const auto cells = rule->cells();
        chain.insert(chain.end(), cells.begin(), cells.end());
    }
    // The tools follow the rules even when there are none, so the chain is never empty.
    chain.insert(chain.end(), {add_, filter_, refresh_});
    return chain;
}

} // namespace tiko::ui::settings_view
