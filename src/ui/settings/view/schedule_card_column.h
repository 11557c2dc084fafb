#pragma once

#include <QBoxLayout>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tiko::ui::settings_view {

// The card widgets of a section, one per card id, in the order the model lists them. A card
// keeps its widget for as long as its id is listed, so the control the user is in survives a
// redraw; a card that went away is dropped after the event that removed it (its own Delete or
// Cancel button may still be running).
template <typename CardWidget>
class ScheduleCardColumn {
public:
    using Make = std::function<CardWidget*(const std::string& id)>;

    ScheduleCardColumn(QBoxLayout* layout, Make make)
        : layout_(layout)
        , make_(std::move(make)) {}

    // `draw(widget, i)` redraws the widget of the i-th listed card.
    template <typename Draw>
    void show(const std::vector<std::string>& ids, Draw&& draw) {
        std::map<std::string, CardWidget*> next;
        for (const std::string& id : ids) {
            const auto it = widgets_.find(id);
            next[id] = it != widgets_.end() ? it->second : make_(id);
        }
        for (const auto& [id, widget] : widgets_) {
            if (next.count(id) == 0) {
                drop(widget);
            }
        }
        widgets_ = std::move(next);
        order_.clear();
        for (std::size_t i = 0; i < ids.size(); ++i) {
            CardWidget* widget = widgets_.at(ids[i]);
            layout_->removeWidget(widget);
            layout_->insertWidget(int(i), widget);
            draw(*widget, i);
            widget->setVisible(true);
            order_.push_back(widget);
        }
    }

    void clear() {
        for (const auto& [id, widget] : widgets_) {
            drop(widget);
        }
        widgets_.clear();
        order_.clear();
    }

    const std::vector<CardWidget*>& inOrder() const { return order_; }
    CardWidget* find(const std::string& id) const {
        const auto it = widgets_.find(id);
        return it == widgets_.end() ? nullptr : it->second;
    }

private:
    void drop(CardWidget* widget) {
        layout_->removeWidget(widget);
        widget->hide();
        widget->deleteLater();
    }

    QBoxLayout* layout_;
    Make make_;
    std::map<std::string, CardWidget*> widgets_;
    std::vector<CardWidget*> order_;
};

} // namespace tiko::ui::settings_view
