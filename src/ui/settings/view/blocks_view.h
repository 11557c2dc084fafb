#pragma once

#include "row_view.h"

#include <QWidget>
#include <map>
#include <string>
#include <vector>

class QVBoxLayout;

namespace tiko::ui::settings_view {

// The titled blocks of one section, built once and then redrawn in place while the blocks keep
// their rows (a section whose rows change shape is built again).
class BlocksView final : public QWidget {
    Q_OBJECT
public:
    BlocksView(RowCallbacks callbacks, QWidget* parent = nullptr);

    void show(const std::vector<settings_page::Block>& blocks);
    void setStacked(bool stacked);
    RowView* row(const std::string& key) const;

private:
    void build(const std::vector<settings_page::Block>& blocks);

    RowCallbacks callbacks_;
    QVBoxLayout* layout_;
    std::vector<std::pair<std::string, std::vector<std::string>>> shape_;
    std::vector<QWidget*> frames_;
    std::map<std::string, RowView*> rows_;
    bool stacked_ = false;
};

} // namespace tiko::ui::settings_view
