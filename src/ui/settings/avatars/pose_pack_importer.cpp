/*
 * Drives the form where a pose pack is chosen for an avatar, its image sheet is sliced and
 * previewed, and the pack is installed or removed. User actions change private state, and draw()
 * then rebuilds the derived part of the view from it and tells the listeners; slicing reports back
 * through slicingChanged(), which ends in the same draw(). A sheet's cells mean something only for
 * the pack and layout they were cut for, so choosing another of either drops the sheet. Installing
 * and removing share runChange(), which lists the packs again once the registry has succeeded.
 */
#include "pose_pack_importer.h"

#include "reference_file_name.h"
#include "ui/settings/sheets/pose_pack_prompt.h"
#include "ui/shared/characters/pose_catalogue.h"

#include <algorithm>
#include <cmath>

namespace tiko::ui::settings_avatars {

namespace {

// The pack listInstalled() prefers when the current choice is not on offer. It has an effect only
// while it matches an id in posePacks().
constexpr std::string_view kFirstPack = "everyday";

// Any id other than the two tested gets the last text, so draw() asks only for a pack it has
// found.
std::string packDescription(std::string_view packId) {
    if (packId == "everyday") {
        return "Quiet moments through the day: sitting down, stretching, yawning, a laugh, a "
               "little cry or sulk, shyness and a thoughtful pause.";
    }
    if (packId == "focus") {
        return "Work and its breaks: boredom, exercise, meditation, a snack, coffee, reading, "
               "listening and talking.";
    }
    return "Big moves and reactions: peeking around the screen, climbing its edges, flying, "
           "dizziness, a facepalm, panic, a cheer and a wink.";
}

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Whether the sheet cell at `index` holds an image.
bool filled(const sheets::SlicedSheet& sheet, int index) {
    // The range tests run before the cell is read, so a negative index or one past the end counts
    // as empty.
    return index >= 0 && std::size_t(index) < sheet.cells.size() &&
           !sheet.cells[std::size_t(index)].isEmpty;
}

} // namespace

int previewFramePeriodMs(int fps) {
    // max() keeps a zero or negative rate from reaching the division: 0 gives 1000 ms. A rate of
    // 12 gives 83.33, rounded to 83, and 15 gives 66.67, rounded to 67.
    return static_cast<int>(std::lround(1000.0 / std::max(1, fps)));
}

// The parameter is moved into ports_ first, so the members after it must be built from ports_, not
// from `ports`. The grid lambda reads view_.layout when a slicing starts, not now.
PosePackImporter::PosePackImporter(PosePackImporterPorts ports)
    : ports_(std::move(ports))
    , sheet_(
          ports_.startSlicing, [this] { return sheets::posePackGrid(view_.layout); },
          [this] { slicingChanged(); })
    , prompt_(ports_.copyToClipboard, ports_.timers,
              "Could not reach clipboard — the prompt is shown below to copy manually.",
              [this] { draw(); }) {
    view_.title = "Custom Poses for " + ports_.avatarName;
    view_.hint = "Add 8 animated poses (4 frames each) to " + ports_.avatarName +
                 ". The 12 default poses always remain intact.";
    // Comes before draw(), which needs installed_ and the chosen pack id this sets.
    listInstalled();
    draw();
}

std::function<void()> PosePackImporter::subscribe(std::function<void()> listener) {
    return listeners_.add(std::move(listener));
}

void PosePackImporter::choosePack(const std::string& packId) {
    if (view_.busy || packId == view_.packId || !offers(packId)) {
        return;
    }
    view_.packId = packId;
    error_.reset();
    // Discarding calls slicingChanged(), which draws, so the new pack id must be stored and the
    // error cleared before this.
    sheet_.discard();
}

void PosePackImporter::chooseLayout(sheets::PosePackLayout layout) {
    if (view_.busy || layout == view_.layout) {
        return;
    }
    view_.layout = layout;
    error_.reset();
    sheet_.discard();
}

void PosePackImporter::setNotes(std::string notes) {
    view_.notes = std::move(notes);
    // The prompt contains the notes, and draw() is what builds it again.
    draw();
}

void PosePackImporter::copyPrompt() {
    // A successful copy returns nothing, which also clears an earlier error. A failed one unfolds
    // the prompt as well, so the view is drawn either way.
    error_ = prompt_.copy(view_.prompt);
    draw();
}

void PosePackImporter::togglePrompt() {
    prompt_.toggle();
    draw();
}

void PosePackImporter::downloadReferenceImage() {
    std::optional<std::string> thumbnail;
    for (const AvatarListEntry& entry : ports_.registry.list()) {
        if (entry.id == ports_.avatarId) {
            thumbnail = entry.thumbnailUrl;
        }
    }
    if (!thumbnail) {
        // Reached when no registry entry supplied a thumbnail for this avatar id.
        error_ = "No thumbnail image available for this character to export.";
    } else if (const Status saved =
                   ports_.saveReferenceImage(referenceFileName(ports_.avatarName), *thumbnail);
               !saved) {
        error_ = "Could not download reference image: " + saved.error();
    } else {
        error_.reset();
    }
    draw();
}

void PosePackImporter::setRemoveBackground(bool on) {
    sheet_.setRemoveBackground(on);
    // Changing this option starts no slicing and so triggers no callback; listeners hear of it
    // from this draw.
    draw();
}

void PosePackImporter::setOptimize(bool on) {
    sheet_.setOptimize(on);
    // With a file held, a real change has already drawn through the slicing callback. This draw
    // covers the case without a file, where nothing is sliced.
    draw();
}

void PosePackImporter::setTolerance(int value) {
    sheet_.setTolerance(value);
    draw();
}

void PosePackImporter::reapplyErase() {
    if (view_.busy) {
        return;
    }
    error_.reset();
    sheet_.reapplyErase();
}

void PosePackImporter::chooseFile(std::string fileBytes) {
    // Without a chosen pack there are no poses to match the cells to, so the file is ignored.
    if (view_.busy || view_.packId.empty()) {
        return;
    }
    error_.reset();
    sheet_.choose(std::move(fileBytes));
}

void PosePackImporter::chooseFailed(std::string message) {
    error_ = std::move(message);
    draw();
}

void PosePackImporter::install() {
    const auto& sheet = sheet_.sheet();
    if (view_.busy || !sheet) {
        return;
    }
    const PosePackDefinition* pack = findPosePack(view_.packId);
    // Turns a pose id into its position in the pack and then into a cell for the current layout;
    // an id outside the pack counts as missing. The same test selects the images below and is
    // handed to the registry with them.
    const auto hasCell = [&sheet, this, pack](const std::string& poseId, int frame) {
        const auto place = std::find(pack->poses.begin(), pack->poses.end(), poseId);
        return place != pack->poses.end() &&
               filled(*sheet, sheets::posePackCellIndex(view_.layout,
                                                        int(place - pack->poses.begin()), frame));
    };
    std::vector<AvatarImage> images;
    for (const std::string& poseId : pack->poses) {
        // A pose goes in whole or not at all: one empty frame leaves out its other frames too.
        bool complete = true;
        for (int f = 0; f < kPoseFrameCount; ++f) {
            complete = complete && hasCell(poseId, f);
        }
        if (!complete) {
            continue; // the registry logs each pose it leaves out
        }
        // poseId refers to the element inside pack->poses, so the address difference is its index.
        // Taking the loop variable by value would break this.
        const int poseIndex = int(&poseId - pack->poses.data());
        for (int f = 0; f < kPoseFrameCount; ++f) {
            const int cell = sheets::posePackCellIndex(view_.layout, poseIndex, f);
            // Frames are numbered from 1 in the names: f = 0 gives the suffix "-01". hasCell has
            // already accepted each of these cells, so the index needs no further check.
            images.push_back({poseId + "-0" + std::to_string(f + 1), "png",
                              sheet->cells[std::size_t(cell)].data});
        }
    }
    if (images.empty()) {
        error_ = "None of the 8 poses has all four of its frames on that sheet, so there is "
                 "nothing to install. Check the grid layout, or choose another picture.";
        draw();
        return;
    }
    runChange(view_.installing, [&] {
        return ports_.registry.savePosePack(ports_.avatarId, view_.packId, hasCell,
                                            sheet->cellWidth, sheet->cellHeight, images);
    });
}

void PosePackImporter::removePack() {
    // The choices also include packs that are not installed yet, so being chosen is not enough for
    // removal.
    if (view_.busy || !contains(installed_, view_.packId)) {
        return;
    }
    runChange(view_.removing,
              [this] { return ports_.registry.deletePosePack(ports_.avatarId, view_.packId); });
}

// `running` refers to view_.installing or view_.removing. Setting it before draw() turns
// view_.busy on, which makes the guarded actions return early; it is cleared before the next draw
// so that they work again.
void PosePackImporter::runChange(bool& running, const std::function<Status()>& change) {
    error_.reset();
    running = true;
    draw();
    // The change runs to its end inside this call, which keeps install()'s references to its local
    // variables valid.
    const Status done = change();
    running = false;
    if (!done) {
        // A failed change leaves the pack lists as they were and does not report changed poses.
        error_ = done.error();
        draw();
        return;
    }
    listInstalled();
    draw();
    // May close the importer: nothing of it is used after this.
    ports_.posesChanged();
}

void PosePackImporter::slicingChanged() {
    // Slicing the same file again keeps the sheet on show until the new one arrives.
    if (!sheet_.working() || !sheet_.sheet()) {
        ++sheetRevision_;
    }
    draw();
}

void PosePackImporter::listInstalled() {
    installed_.clear();
    const std::string directory = AvatarRegistry::directoryName(ports_.avatarId);
    // An entry may carry the avatar's id or its directory name, and either counts. A pack found
    // under both is held twice, which contains() does not mind.
    for (const PosePackEntry& entry : ports_.registry.listInstalledPosePacks()) {
        if (entry.avatarKey == ports_.avatarId || entry.avatarKey == directory) {
            installed_.push_back(entry.packId);
        }
    }
    // A pack that adds nothing cannot be installed, but one that is installed can be removed.
    const std::vector<std::string> adding = ports_.registry.packsThatAddPoses(ports_.avatarId);
    view_.packs.clear();
    // The choices keep the order of posePacks(), whatever order the two lookups returned.
    for (const PosePackDefinition& pack : posePacks()) {
        const bool isInstalled = contains(installed_, pack.id);
        if (isInstalled || contains(adding, pack.id)) {
            view_.packs.push_back({pack.id, pack.name + (isInstalled ? " (Installed)" : "")});
        }
    }
    if (view_.packs.empty()) {
        view_.nothingToAdd = ports_.avatarName +
                             " already has every pose of the three pose packs, so there is no "
                             "pack to add.";
    } else {
        view_.nothingToAdd.reset();
    }
    // At first, or when the chosen pack went with its removal: "everyday", else the first one.
    if (!offers(view_.packId)) {
        // offers() reads view_.packs, so this must follow the rebuild above. With no packs the id
        // becomes empty, and chooseFile() then refuses files.
        view_.packId = offers(kFirstPack)    ? std::string(kFirstPack)
                       : view_.packs.empty() ? std::string()
                                             : view_.packs.front().id;
    }
}

bool PosePackImporter::offers(std::string_view packId) const {
    return std::any_of(view_.packs.begin(), view_.packs.end(),
                       [packId](const PackChoice& p) { return p.id == packId; });
}

// Must run after any change to the state it reads, since listeners see only what was last written
// to view_. It never touches the sheet or the installed list.
void PosePackImporter::draw() {
    const PosePackDefinition* pack = findPosePack(view_.packId);
    view_.installed = contains(installed_, view_.packId);
    view_.packDescription = pack ? packDescription(pack->id) : std::string();
    view_.poses.clear();
    view_.preview.clear();
    const auto& sheet = sheet_.sheet();
    if (pack) {
        for (int i = 0; i < kPackPoseCount; ++i) {
            const PoseDefinition* pose = findPose(pack->poses[std::size_t(i)]);
            view_.poses.push_back({pose->label + ":", pose->description});
            // Without a sheet the pose still gets its text line, but no preview card.
            if (!sheet) {
                continue;
            }
            PosePreview card{pose->label, std::string(toString(pose->motionKind)), previewFramePeriodMs(pose->fps), {}};
            for (int f = 0; f < kPoseFrameCount; ++f) {
                const int cell = sheets::posePackCellIndex(view_.layout, i, f);
                if (filled(*sheet, cell)) {
                    // The card holds a cell index, not the picture, so it has to be read against
                    // the sheet of the same revision.
                    card.cells[std::size_t(f)] = cell;
                }
            }
            view_.preview.push_back(card);
        }
    }
    // With no pack, or when building fails, the view gets an empty prompt.
    const auto prompt = pack ? sheets::buildPosePackPrompt(pack->id, ports_.avatarName, view_.notes)
                             : Result<std::string>(std::string());
    view_.prompt = prompt ? prompt.value() : std::string();

    view_.slicing = sheet_.working();
    view_.sliced = sheet.has_value();
    view_.sheetRevision = sheetRevision_;
    view_.promptShown = prompt_.shown();
    view_.copied = prompt_.copied();
    // Derived from the three flags, so view_.slicing has to be refreshed first.
    view_.busy = view_.slicing || view_.installing || view_.removing;
    // The importer's own error hides one from slicing, which is why actions that start afresh
    // clear error_ first.
    view_.error = error_ ? error_ : sheet_.error();
    listeners_.tell();
}

} // namespace tiko::ui::settings_avatars
