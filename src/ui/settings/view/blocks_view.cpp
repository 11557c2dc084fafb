/*
 * Draws settings blocks as titled frames of rows and keeps the widgets for as long as the shape of
 * the page stays the same. show() compares titles, row keys and row kinds with the last ones: on a
 * match it updates the rows in place, otherwise build() replaces every frame.
 */
#include "blocks_view.h"

#include "widget_parts.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace tiko::ui::settings_view {

BlocksView::BlocksView(RowCallbacks callbacks, QWidget* parent)
    : QWidget(parent)
    , callbacks_(std::move(callbacks))
    , layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(16);
}

void BlocksView::show(const std::vector<settings_page::Block>& blocks) {
    std::vector<std::pair<std::string, std::vector<std::string>>> shape;
    for (const settings_page::Block& block : blocks) {
        std::vector<std::string> keys;
        for (const settings_page::Row& row : block.rows) {
            // The kind counts as shape because update() is meant for a row of the same kind: a key
            // "volume" going from kind 1 to 2 turns "volume#1" into "volume#2" and forces a
            // rebuild.
            keys.push_back(row.key + "#" + std::to_string(int(row.kind)));
        }
        shape.emplace_back(block.title, std::move(keys));
    }
    if (shape != shape_) {
        shape_ = std::move(shape);
        build(blocks);
        return;
    }
    for (const settings_page::Block& block : blocks) {
        for (const settings_page::Row& row : block.rows) {
            // at() finds each key, since an equal shape means build() made these same rows.
            rows_.at(row.key)->update(row);
        }
    }
}

void BlocksView::build(const std::vector<settings_page::Block>& blocks) {
    for (QWidget* frame : frames_) {
        // Also deletes the frame's RowViews, so rows_ must be cleared before anything reads it.
        delete frame;
    }
    frames_.clear();
    rows_.clear();
    for (const settings_page::Block& block : blocks) {
        auto* frame = new QFrame(this);
        frame->setProperty("role", "block");
        auto* column = new QVBoxLayout(frame);
        column->setContentsMargins(18, 14, 18, 10);
        column->setSpacing(0);
        auto* title = plainLabel(QString::fromStdString(block.title), frame);
        title->setProperty("role", "blockTitle");
        column->addWidget(title);
        for (const settings_page::Row& row : block.rows) {
            auto* view = new RowView(row, callbacks_, frame);
            // setStacked() reaches only existing rows, so new ones take the remembered state here.
            view->setStacked(stacked_);
            column->addWidget(view);
            rows_[row.key] = view;
        }
        layout_->addWidget(frame);
        frames_.push_back(frame);
    }
}

void BlocksView::setStacked(bool stacked) {
    stacked_ = stacked;
    for (const auto& [key, view] : rows_) {
        view->setStacked(stacked);
    }
}

RowView* BlocksView::row(const std::string& key) const {
    const auto it = rows_.find(key);
    return it == rows_.end() ? nullptr : it->second;
}

} // namespace tiko::ui::settings_view
