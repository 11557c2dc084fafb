#pragma once

#include "prompt_copy.h"
#include "sheet_choice.h"
#include "ui/shared/characters/avatar_registry.h"
#include "ui/shared/page/listeners.h"
#include "ui/shared/page/timer_service.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tiko::ui::settings_avatars {

inline constexpr int kPhotoNotesMaxLength = 200;

// One cell of the sliced sheet as the importer lists it.
struct PhotoCell {
    int index = 0;
    std::string slot; // "idle-01" … "wave-08", then the fourth row's poses
    bool empty = false;
};

struct PhotoImporterView {
    std::string name;
    std::string notes;
    std::string prompt;
    bool promptShown = false;
    bool copied = false;

    bool removeBackground = true;
    std::string chooseText; // "Choose the picture", or "Choose a different picture" once sliced
    bool slicing = false;
    bool sliced = false;
    // Once sliced: the summary line, the erase options and the 32 cells in order.
    std::string summary;
    EraseOptions erase;
    std::vector<PhotoCell> cells;
    // Goes up each time another sheet replaces the previews.
    int sheetRevision = 0;

    bool saving = false;
    // Slicing or saving: the buttons wait.
    bool busy = false;
    std::optional<std::string> error;
};

struct PhotoImporterPorts {
    AvatarRegistry& registry;
    // The folder name a new avatar of that display name gets, unique among every avatar folder.
    std::function<std::string(const std::string& displayName)> directoryNameFor;
    // The avatar was saved under this id; the importer is done.
    std::function<void(const std::string& id)> saved;
    StartSlicing startSlicing;
    std::function<Status(const std::string& text)> copyText;
    TimerService& timers;
};

// "Make an avatar from a photo": the prompt the user takes to an image model with a photo, and
// the 8 × 4 sheet that comes back, sliced here and saved as an animated avatar.
class PhotoImporter {
public:
    explicit PhotoImporter(PhotoImporterPorts ports);
    ~PhotoImporter();
    PhotoImporter(const PhotoImporter&) = delete;
    PhotoImporter& operator=(const PhotoImporter&) = delete;

    const PhotoImporterView& view() const { return view_; }
    // The newest sliced sheet, with the cells' previews.
    const std::optional<sheets::SlicedSheet>& sheet() const { return sheet_.sheet(); }
    std::function<void()> subscribe(std::function<void()> listener);

    void setName(std::string name);
    void setNotes(std::string notes);
    void copyPrompt();
    void togglePrompt();

    // Applies to the next slicing; a sheet already cut stays as it is.
    void setRemoveBackground(bool on);
    void setOptimize(bool on);
    void setTolerance(int value);
    void reapplyErase();

    // A file was chosen and read: it is sliced at once with the current options.
    void chooseFile(std::string fileBytes);
    // A chosen file could not be used: its message shows in the importer.
    void chooseFailed(std::string message);

    void save();

private:
    void sliced();
    void saveSheet(const std::string& name, const sheets::SlicedSheet& sheet);
    void draw();

    PhotoImporterPorts ports_;
    PromptCopy prompt_;
    std::optional<std::string> error_;
    bool saving_ = false;
    int sheetRevision_ = 0;
    PhotoImporterView view_;
    Listeners<> listeners_;
    // Last: a slicing under way is cancelled before anything it reports to goes.
    SheetChoice sheet_;
};

} // namespace tiko::ui::settings_avatars
