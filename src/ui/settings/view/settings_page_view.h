#pragma once

#include "blocks_view.h"
#include "section_view.h"
#include "ui/settings/page/settings_page.h"
#include "ui/shared/update/update_notice.h"

#include <QWidget>
#include <functional>
#include <map>

class QBoxLayout;
class QFrame;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace tiko::ui::settings_view {

class SettingsSearchField;
class UpdateLink;

// The settings page drawn: the sidebar with the brand, the sections and the project link (and,
// while a newer version is out, the update link); the panel with the section's heading and rows;
// the "Saved" notice. Below kNarrowWidth the sidebar moves above the panel and rows put their
// controls under their text.
class SettingsPageView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSidebarWidth = 190;
    static constexpr int kNarrowWidth = 680;
    static constexpr int kContentMaxWidth = 860;
    // Space between the panel's edges and the column of blocks.
    static constexpr int kPanelMargin = 24;

    SettingsPageView(settings_page::SettingsPage& page, bool dark, QWidget* parent = nullptr);
    ~SettingsPageView() override;

    // Draws `section` with its own widget from now on; the view takes it.
    void setSectionView(settings_page::SectionId section, SectionView* view);
    // Once: puts the update link under the project link; it follows `notice`, which must outlive
    // the view. `reducedMotion` tells whether the system asks for animations to be left out.
    void showUpdates(UpdateNotice& notice, std::function<bool()> reducedMotion);

    // The section list and the rows, for tests and the keyboard.
    QListWidget* sectionList() const { return sections_; }
    SettingsSearchField* search() const { return search_; }
    BlocksView* blocks() const { return blocks_; }
    QLabel* notice() const { return toast_; }
    // Null until showUpdates.
    UpdateLink* updateLink() const { return updateLink_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void redraw();
    void setNarrow(bool narrow);
    void placeColumn();

    settings_page::SettingsPage& page_;
    std::function<void()> unsubscribe_;
    bool narrow_ = false;
    bool ready_ = false;
    // The filter on the scroll area sees events while the rest is still being built.
    QBoxLayout* root_ = nullptr;
    QFrame* sidebar_ = nullptr;
    QWidget* brand_ = nullptr;
    QListWidget* sections_ = nullptr;
    SettingsSearchField* search_ = nullptr;
    QPushButton* projectLink_ = nullptr;
    UpdateLink* updateLink_ = nullptr;
    QStackedWidget* screens_ = nullptr;
    QLabel* loading_ = nullptr;
    QWidget* failure_ = nullptr;
    QLabel* failureText_ = nullptr;
    QWidget* panel_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QHBoxLayout* centre_ = nullptr;
    QWidget* columnBox_ = nullptr;
    QLabel* heading_ = nullptr;
    QLabel* header_ = nullptr;
    BlocksView* blocks_ = nullptr;
    QLabel* pending_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    std::map<settings_page::SectionId, SectionView*> sectionViews_;
    SectionView* shownSection_ = nullptr;
    QLabel* toast_ = nullptr;
};

} // namespace tiko::ui::settings_view
