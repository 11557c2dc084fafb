#pragma once

#include "sheet_import_widgets.h"
#include "ui/settings/avatars/pose_pack_importer.h"
#include "ui/shared/characters/frame_url.h"
#include "ui/shared/page/qt_timers.h"

#include <QFrame>
#include <QPixmap>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tiko::ui::settings_view {

class PosePreviewCard;

struct PosePackImporterDeps {
    AvatarRegistry& registry;
    std::string avatarId;
    std::string avatarName;
    // A pack was installed on or removed from the avatar.
    std::function<void()> posesChanged;
    settings_avatars::StartSlicing startSlicing;
    // Where a user avatar's thumbnail may be read from.
    AssetScope assets;
    // Where to save the reference image, the file name offered; empty when the user cancels.
    // Without it a save dialog asks.
    std::function<QString(const QString& fileName)> askSavePath;
};

// "Custom Poses for {avatar name}": the pack and its poses, the prompt for an image model, the
// sheet it gave back, and its eight poses playing before they are installed.
class PosePackImporterView final : public QFrame {
    Q_OBJECT
public:
    PosePackImporterView(PosePackImporterDeps deps, std::function<void()> cancel, QWidget* parent);
    ~PosePackImporterView() override;

    // Where the keyboard starts when the importer opens.
    QWidget* firstField() const;
    // Reads and slices the sheet at `path`, as choosing it in the dialog does.
    void chooseFile(const QString& path);

    const settings_avatars::PosePackImporter& importer() const { return *importer_; }
    std::vector<PosePreviewCard*> previewCards() const { return cards_; }

private:
    QWidget* buildPackPart();
    QWidget* buildPromptPart();
    QWidget* buildSheetPart();
    Status saveReferenceImage(const std::string& fileName, const std::string& thumbnailUrl);
    void draw();
    void drawPreview();

    PosePackImporterDeps deps_;
    QtTimers timers_;
    std::unique_ptr<settings_avatars::PosePackImporter> importer_;
    std::function<void()> unsubscribe_;

    QLabel* nothingToAdd_;
    QWidget* packPart_;
    QComboBox* pack_;
    QLabel* description_;
    QLabel* badge_;
    QPushButton* removePack_;
    std::vector<std::pair<QLabel*, QLabel*>> poseLines_;

    QWidget* promptPart_;
    QLineEdit* notes_;
    QPushButton* download_;
    PromptBox prompt_;

    QWidget* sheetPart_;
    ToggleSwitch* removeBackground_;
    QComboBox* layout_;
    SheetChooser choose_;
    QWidget* previewPart_;
    EraseOptionsView* erase_;
    QGridLayout* cardGrid_;
    std::vector<PosePreviewCard*> cards_;
    int cardsDrawn_ = -1; // the sheet revision the cards show

    QLabel* error_;
    QPushButton* cancel_;
    QPushButton* install_;
};

} // namespace tiko::ui::settings_view
