#pragma once

#include "section_view.h"
#include "ui/settings/avatars/avatar_picker.h"
#include "ui/settings/avatars/sheet_import.h"
#include "ui/settings/page/settings_page.h"
#include "ui/shared/characters/frame_url.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QGridLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tiko::ui::settings_view {

struct AvatarSectionDeps {
    AvatarRegistry& registry;
    settings_page::SettingsPage& page;
    // The folder name a new avatar of that display name gets.
    std::function<std::string(const std::string& displayName)> directoryNameFor;
    // Where user avatars' pictures may be read from.
    AssetScope assets;
    // Slicing of the sheets the photo and pose importers are given.
    settings_avatars::StartSlicing startSlicing;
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

    // The importer open under the grid, if it is of that kind.
    template <typename Importer>
    Importer* importer() const {
        return qobject_cast<Importer*>(importer_);
    }

private:
    void draw();
    void drawImporter();
    void later(std::function<void()> step);
    std::string nameOf(const std::string& id) const;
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
    QPushButton* fromPhoto_;
    QPushButton* addStills_;
    QPushButton* addPoses_;
    QVBoxLayout* importerSlot_;
    QWidget* importer_ = nullptr;
    settings_avatars::ImporterKind importerKind_ = settings_avatars::ImporterKind::None;
    // The button of the grid (by accessible name; empty for the chosen avatar) that gets the
    // keyboard back once the grid is drawn again.
    std::optional<QString> keyboardReturnsTo_;
};

} // namespace tiko::ui::settings_view
