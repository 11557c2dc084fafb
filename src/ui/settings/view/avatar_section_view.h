#pragma once

#include "section_view.h"
#include "ui/settings/avatars/avatar_picker.h"
#include "ui/settings/avatars/still_importer.h"
#include "ui/settings/page/settings_page.h"
#include "ui/shared/characters/frame_url.h"

#include <functional>
#include <memory>
#include <string>

class QGridLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tiko::ui::settings_view {

class StillImporterView;

struct AvatarSectionDeps {
    AvatarRegistry& registry;
    settings_page::SettingsPage& page;
    // The folder name a new avatar of that display name gets.
    std::function<std::string(const std::string& displayName)> directoryNameFor;
    // Where user avatars' pictures may be read from.
    AssetScope assets;
    PageLogSink& sink;
};

// The Avatar row of the Character section: a grid of every avatar (thumbnail, name, what it
// is), the chosen one pressed, Delete on the user's own, and under the grid an importer or
// the buttons that open one.
class AvatarSectionView final : public SectionView {
    Q_OBJECT
public:
    explicit AvatarSectionView(AvatarSectionDeps deps, QWidget* parent = nullptr);
    ~AvatarSectionView() override;

    void opened() override;
    void closed() override;

    StillImporterView* stillImporter() const { return still_; }

private:
    void draw();
    void drawImporter();
    // Tab goes through the row as it reads: the avatars, the importer buttons, the importer.
    void chainFocus();
    QPixmap thumbnailOf(const std::optional<std::string>& url) const;

    AvatarSectionDeps deps_;
    std::unique_ptr<settings_avatars::AvatarPicker> picker_;
    std::function<void()> unsubscribe_;
    // Where the row's Tab chain starts (it takes no focus itself).
    QWidget* focusAnchor_;
    QWidget* grid_;
    QGridLayout* tiles_;
    QLabel* error_;
    QWidget* openers_;
    QPushButton* addStills_;
    QVBoxLayout* importerSlot_;
    StillImporterView* still_ = nullptr;
};

} // namespace tiko::ui::settings_view
