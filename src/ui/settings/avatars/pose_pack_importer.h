#pragma once

#include "prompt_copy.h"
#include "sheet_choice.h"
#include "ui/settings/sheets/sheet_layouts.h"
#include "ui/shared/characters/avatar_registry.h"
#include "ui/shared/page/listeners.h"
#include "ui/shared/page/timer_service.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tiko::ui::settings_avatars {

inline constexpr int kPackPoseCount = 8;

struct PackChoice {
    std::string id;
    std::string text; // the pack's name, with " (Installed)" when it is
};

// How long a preview card shows each frame of a pose played at `fps` (at least 1).
int previewFramePeriodMs(int fps);

struct PoseLine {
    std::string label; // "Sit:"
    std::string description;
};

// One pose of the sliced sheet, as its preview card plays it.
struct PosePreview {
    std::string label;
    std::string motionKind;
    int framePeriodMs = 0;
    // The sheet cell of each frame, or none when that cell came out empty ("No data").
    std::array<std::optional<int>, 4> cells;
};

struct PosePackImporterView {
    std::string title;
    std::string hint;
    // Every pack that can be installed or removed here; empty, with `nothingToAdd` saying why,
    // when the avatar already has every pose of every pack.
    std::vector<PackChoice> packs;
    std::optional<std::string> nothingToAdd;
    std::string packId; // the chosen one
    std::string packDescription;
    bool installed = false;
    std::vector<PoseLine> poses;

    std::string notes;
    std::string prompt;
    bool promptShown = false;
    bool copied = false;

    sheets::PosePackLayout layout = sheets::PosePackLayout::Standard;

    bool slicing = false;
    bool sliced = false;
    // Moves on whenever another sheet is shown, or none: previews drawn for one are stale.
    int sheetRevision = 0;
    std::vector<PosePreview> preview; // one per pose, once sliced

    bool installing = false;
    bool removing = false;
    // An operation runs: every button waits.
    bool busy = false;
    std::optional<std::string> error;
};

struct PosePackImporterPorts {
    AvatarRegistry& registry;
    std::string avatarId;
    std::string avatarName;
    // A pack was installed on or removed from the avatar.
    std::function<void()> posesChanged;
    StartSlicing startSlicing;
    std::function<Status(const std::string& text)> copyToClipboard;
    TimerService& timers;
    // Saves the image at `thumbnailUrl` as a file the user picks, `fileName` offered. A user
    // who cancels is no failure.
    std::function<Status(const std::string& fileName, const std::string& thumbnailUrl)>
        saveReferenceImage;
};

// "Custom Poses for {avatar name}": one of the three pose packs, the prompt that asks an image
// model for its sheet, and the sheet it gave back, sliced and played before it is installed.
class PosePackImporter {
public:
    explicit PosePackImporter(PosePackImporterPorts ports);
    PosePackImporter(const PosePackImporter&) = delete;
    PosePackImporter& operator=(const PosePackImporter&) = delete;

    const PosePackImporterView& view() const { return view_; }
    const std::optional<sheets::SlicedSheet>& sheet() const { return sheet_.sheet(); }
    const EraseOptions& eraseOptions() const { return sheet_.erase(); }
    std::function<void()> subscribe(std::function<void()> listener);

    // Another pack, or another layout, drops the sheet sliced for the one before.
    void choosePack(const std::string& packId);
    void chooseLayout(sheets::PosePackLayout layout);

    void setNotes(std::string notes);
    void copyPrompt();
    void togglePrompt();
    void downloadReferenceImage();

    // Applies to the next slicing.
    void setRemoveBackground(bool on);
    void setOptimize(bool on);
    void setTolerance(int value);
    void reapplyErase();

    // A file was chosen and read: it is sliced at once.
    void chooseFile(std::string fileBytes);
    // A chosen file could not be used: its message shows in the importer.
    void chooseFailed(std::string message);

    void install();
    void removePack();

private:
    // Installs or removes the pack with `running` set meanwhile; done, the packs are listed
    // again.
    void runChange(bool& running, const std::function<Status()>& change);
    void slicingChanged();
    // Lists the installed packs and what can be chosen; keeps the chosen pack while it can be.
    void listInstalled();
    bool offers(std::string_view packId) const;
    void draw();

    PosePackImporterPorts ports_;
    SheetChoice sheet_;
    std::vector<std::string> installed_;
    PromptCopy prompt_;
    std::optional<std::string> error_;
    int sheetRevision_ = 0;
    PosePackImporterView view_;
    Listeners<> listeners_;
};

} // namespace tiko::ui::settings_avatars
