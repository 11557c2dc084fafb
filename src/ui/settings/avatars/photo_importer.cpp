/*
 * Takes a photo avatar from prompt to saved files: it builds the prompt, gives the chosen picture
 * to sheet_ for slicing, and saves the cells through the registry. Slicing reports back through
 * sliced; save checks the name and the sheet and passes them to saveSheet. The working state lives
 * in prompt_, sheet_, error_ and saving_, and draw copies it into view_ and tells the listeners,
 * so a change without a draw stays unseen.
 */
#include "photo_importer.h"

#include "ui/settings/sheets/avatar_sheet_prompt.h"
#include "ui/settings/sheets/sheet_layouts.h"
#include "ui/shared/settings/js_values.h"

#include <algorithm>

namespace tiko::ui::settings_avatars {

namespace {

std::string summaryOf(const sheets::SlicedSheet& sheet) {
    // Counts the cells that are not empty: 30 filled cells of 32, at 128 by 128, read "30 of 32
    // poses found, 128×128 each".
    const auto found = std::count_if(sheet.cells.begin(), sheet.cells.end(),
                                     [](const sheets::SlicedCell& c) { return !c.isEmpty; });
    std::string text = std::to_string(found) + " of " + std::to_string(sheet.cells.size()) +
                       " poses found, " + std::to_string(sheet.cellWidth) + "×" +
                       std::to_string(sheet.cellHeight) + " each";
    if (sheet.removedBackground) {
        text += ", background removed";
    }
    return text + ". Check the walk row lines up before saving.";
}

bool isSheetCell(int index) {
    // Cells outside this range have no slot, so they are listed without a name and are not saved.
    return index >= 0 && index < sheets::kAskedCellCount;
}

} // namespace

// prompt_ and sheet_ are built from ports_, not from the parameter, which the first initialiser
// has already moved from.
PhotoImporter::PhotoImporter(PhotoImporterPorts ports)
    : ports_(std::move(ports))
    , prompt_(ports_.copyText, ports_.timers,
              "Could not reach the clipboard — the prompt is shown below to copy by hand.",
              [this] { draw(); })
    , sheet_(
          ports_.startSlicing,
          [] {
              return sheets::GridSize{sheets::kAskedColumns, sheets::kAskedRows};
          },
          [this] { sliced(); }) {
    // Gives the user a prompt to copy before a name or notes are typed.
    view_.prompt = sheets::buildPhotoPrompt("", "");
    draw();
}

PhotoImporter::~PhotoImporter() = default;

std::function<void()> PhotoImporter::subscribe(std::function<void()> listener) {
    return listeners_.add(std::move(listener));
}

void PhotoImporter::setName(std::string name) {
    view_.name = std::move(name);
    // Uses the name as typed, spaces included; save trims it.
    view_.prompt = sheets::buildPhotoPrompt(view_.name, view_.notes);
    draw();
}

void PhotoImporter::setNotes(std::string notes) {
    view_.notes = std::move(notes);
    view_.prompt = sheets::buildPhotoPrompt(view_.name, view_.notes);
    draw();
}

void PhotoImporter::copyPrompt() {
    // The result replaces an earlier error, so a copy that reports none also clears the old
    // message.
    error_ = prompt_.copy(view_.prompt);
    draw();
}

void PhotoImporter::togglePrompt() {
    prompt_.toggle();
    draw();
}

void PhotoImporter::setRemoveBackground(bool on) {
    sheet_.setRemoveBackground(on);
    draw();
}

void PhotoImporter::setOptimize(bool on) {
    // When sheet_ refuses the change, the error and the view stay as they were.
    if (saving_ || !sheet_.setOptimize(on)) {
        return;
    }
    error_.reset();
    draw();
}

void PhotoImporter::setTolerance(int value) {
    sheet_.setTolerance(value);
    draw();
}

void PhotoImporter::reapplyErase() {
    if (saving_) {
        return;
    }
    error_.reset();
    sheet_.reapplyErase();
    draw();
}

void PhotoImporter::chooseFile(std::string fileBytes) {
    if (saving_) {
        return;
    }
    // Cleared before the hand-over, because clearing afterwards could wipe an error that sliced
    // had just set.
    error_.reset();
    sheet_.choose(std::move(fileBytes));
    draw();
}

void PhotoImporter::chooseFailed(std::string message) {
    error_ = std::move(message);
    draw();
}

void PhotoImporter::save() {
    // True while slicing too, so a sheet about to be replaced is not saved.
    if (view_.busy) {
        return;
    }
    const std::string name = values::trim(view_.name);
    // The name is checked first: with both missing, only the name is asked for.
    if (name.empty()) {
        error_ = "Give your avatar a name.";
    } else if (!sheet_.sheet()) {
        error_ = "Choose the picture the model gave you back.";
    } else {
        saveSheet(name, *sheet_.sheet());
        return;
    }
    draw();
}

void PhotoImporter::saveSheet(const std::string& name, const sheets::SlicedSheet& sheet) {
    error_.reset();
    // Set before draw tells the listeners. "sheet" refers into sheet_, and chooseFile, setOptimize
    // and reapplyErase do nothing while this is set, so a listener cannot use them to replace the
    // sheet during the save.
    saving_ = true;
    draw();
    SheetAvatarInput input;
    input.directoryName = ports_.directoryNameFor(name);
    input.displayName = name;
    input.cellWidth = sheet.cellWidth;
    input.cellHeight = sheet.cellHeight;
    input.baseline = sheet.baselineY;
    if (const auto& box = sheet.contentBounds) {
        input.contentBounds = ContentBounds{double(box->left), double(box->top), double(box->right),
                                            double(box->bottom)};
    }
    std::vector<AvatarImage> images;
    for (const sheets::SlicedCell& cell : sheet.cells) {
        // The range check must come before the index is used on "filled". Empty cells give no
        // image, so 32 cells with one empty make 31 images; each carries its slot name because its
        // position no longer tells which cell it was.
        if (!isSheetCell(cell.index) || cell.isEmpty) {
            continue;
        }
        input.filled[std::size_t(cell.index)] = true;
        images.push_back({sheets::avatarSheetCellSlot(cell.index), "png", cell.data});
    }
    auto saved = ports_.registry.saveSheetAvatar(input, images);
    saving_ = false;
    if (saved.ok()) {
        draw();
        // May close the importer: nothing of it is used after this.
        ports_.saved(saved.value());
        return;
    }
    // The name and the sheet are kept, so the user can save again without another slicing.
    error_ = saved.error();
    draw();
}

void PhotoImporter::sliced() {
    // A report that comes while work goes on only redraws. Once it is done, an error wins over a
    // sheet, and the revision goes up only for a sheet without an error, so the previews are not
    // replaced for nothing.
    if (!sheet_.working()) {
        if (sheet_.error()) {
            error_ = *sheet_.error();
        } else if (sheet_.sheet()) {
            ++sheetRevision_;
        }
    }
    draw();
}

// Rewrites the whole view except the name, notes and prompt, which the setters write directly.
void PhotoImporter::draw() {
    view_.promptShown = prompt_.shown();
    view_.copied = prompt_.copied();
    view_.removeBackground = sheet_.erase().removeBackground();
    view_.erase = sheet_.erase();
    view_.slicing = sheet_.working();
    const auto& sheet = sheet_.sheet();
    view_.sliced = sheet.has_value();
    view_.chooseText = sheet ? "Choose a different picture" : "Choose the picture";
    view_.summary = sheet ? summaryOf(*sheet) : std::string();
    view_.cells.clear();
    if (sheet) {
        for (const sheets::SlicedCell& cell : sheet->cells) {
            view_.cells.push_back(
                {cell.index, isSheetCell(cell.index) ? sheets::avatarSheetCellSlot(cell.index) : "",
                 cell.isEmpty});
        }
    }
    view_.sheetRevision = sheetRevision_;
    view_.saving = saving_;
    view_.busy = saving_ || sheet_.working();
    view_.error = error_;
    // Told last, so that listeners read a finished view.
    listeners_.tell();
}

} // namespace tiko::ui::settings_avatars
