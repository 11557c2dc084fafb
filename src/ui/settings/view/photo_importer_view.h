#pragma once

#include "sheet_import_widgets.h"
#include "ui/settings/avatars/photo_importer.h"
#include "ui/shared/page/qt_timers.h"

#include <QFrame>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tiko::ui::settings_view {

struct PhotoImporterDeps {
    AvatarRegistry& registry;
    // The folder name a new avatar of that display name gets, unique among every avatar folder.
    std::function<std::string(const std::string& displayName)> directoryNameFor;
    // The avatar was saved under this id; the importer is done.
    std::function<void(const std::string& id)> saved;
    settings_avatars::StartSlicing startSlicing;
};

// "Make an avatar from a photo": the prompt for an image model, the sheet it gave back cut into
// its 32 poses, and Save / Cancel.
class PhotoImporterView final : public QFrame {
    Q_OBJECT
public:
    PhotoImporterView(PhotoImporterDeps deps, std::function<void()> cancel, QWidget* parent);
    ~PhotoImporterView() override;

    // Where the keyboard starts when the importer opens.
    QWidget* firstField() const;
    // Reads and slices the sheet at `path`, as choosing it in the dialog does.
    void chooseFile(const QString& path);

    const settings_avatars::PhotoImporter& importer() const { return *importer_; }

private:
    struct Cell {
        QLabel* picture;
        QLabel* slot;
    };
    QWidget* buildPromptPart();
    QWidget* buildSheetPart();
    void draw();
    void drawCells();

    QtTimers timers_;
    std::unique_ptr<settings_avatars::PhotoImporter> importer_;
    std::function<void()> unsubscribe_;

    QLineEdit* name_;
    QLineEdit* notes_;
    PromptBox prompt_;
    ToggleSwitch* removeBackground_;
    SheetChooser choose_;
    QWidget* slicedPart_;
    QLabel* summary_;
    EraseOptionsView* erase_;
    std::vector<Cell> cells_;
    int cellsDrawn_ = -1; // the sheet revision the previews show
    QLabel* error_;
    QPushButton* save_;
};

} // namespace tiko::ui::settings_view
