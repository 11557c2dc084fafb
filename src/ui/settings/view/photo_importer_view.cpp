/*
 * Puts a form on top of a photo importer model and keeps the two in step in one direction each
 * way. Edits and clicks call the model; the model notifies its subscriber, and draw() then copies
 * the whole view state into the widgets. The constructor creates the model first, the widgets next
 * and the subscription last, because the widget builders use the model and draw() touches every
 * widget. Cell pictures are redrawn separately, only when the sheet's revision changes.
 */
#include "photo_importer_view.h"

#include "importer_footer.h"
#include "ui/settings/avatars/still_importer.h"
#include "ui/settings/sheets/sheet_layouts.h"
#include "widget_parts.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tiko::ui::settings_view {

using settings_avatars::PhotoImporter;

namespace {

constexpr int kCellSide = 64;
constexpr int kCellsPerRow = 8;

QLineEdit* fieldOf(const QString& name, const QString& placeholder, int maxLength,
                   QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setMaxLength(maxLength);
    field->setPlaceholderText(placeholder);
    field->setAccessibleName(name);
    return field;
}

} // namespace

PhotoImporterView::PhotoImporterView(PhotoImporterDeps deps, std::function<void()> cancel,
                                     QWidget* parent)
    : QFrame(parent) {
    // The model comes before any widget because buildSheetPart() hands it to the erase options. It
    // is given timers_, which is declared ahead of importer_ and therefore outlives it.
    importer_ = std::make_unique<PhotoImporter>(settings_avatars::PhotoImporterPorts{
        deps.registry, std::move(deps.directoryNameFor), std::move(deps.saved),
        std::move(deps.startSlicing), [](const std::string& text) { return copyToClipboard(text); },
        timers_});

    setProperty("role", "block");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 14, 18, 14);
    column->addWidget(labelOf(QStringLiteral("Make an avatar from a photo"), "blockTitle", this));
    column->addWidget(labelOf(
        QStringLiteral("This app never sends anything anywhere, so you take the prompt to ChatGPT "
                       "or Claude yourself and bring the picture back. What comes back is a sheet "
                       "of 32 poses — including a full walk cycle, so the legs and arms actually "
                       "move."),
        "muted", this));
    column->addWidget(buildPromptPart());
    column->addWidget(buildSheetPart());

    const ImporterFooter footer = addImporterFooter(
        column, QStringLiteral("Save avatar"), std::move(cancel), [this] { importer_->save(); },
        this);
    error_ = footer.error;
    save_ = footer.primary;

    // Subscribes only now that both parts and the footer have filled in the widget pointers, since
    // draw() uses them without checking for null.
    unsubscribe_ = importer_->subscribe([this] { draw(); });
    // Shows the model's starting state without waiting for a first change.
    draw();
}

PhotoImporterView::~PhotoImporterView() {
    // The subscription captures `this`, so it has to end before the members and child widgets that
    // draw() uses are destroyed.
    unsubscribe_();
}

QWidget* PhotoImporterView::buildPromptPart() {
    auto* part = new QWidget(this);
    auto* column = new QVBoxLayout(part);
    column->setContentsMargins(0, 0, 0, 0);

    auto* fields = new QGridLayout();
    name_ = fieldOf(QStringLiteral("Avatar name"), QStringLiteral("Ma"),
                    settings_avatars::kAvatarNameMaxLength, part);
    notes_ = fieldOf(QStringLiteral("Anything to add"),
                     QStringLiteral("wearing a white saree, round glasses"),
                     settings_avatars::kPhotoNotesMaxLength, part);
    fields->addWidget(labelOf(QStringLiteral("Name"), "label", part), 0, 0);
    fields->addWidget(name_, 0, 1);
    fields->addWidget(labelOf(QStringLiteral("Anything to add"), "label", part), 1, 0);
    fields->addWidget(notes_, 1, 1);
    fields->setColumnStretch(1, 1);
    column->addLayout(fields);
    // textEdited fires for the user's typing but not for setText, so text written by the program
    // does not come back to the model as an edit. The notes field relies on the same rule.
    connect(name_, &QLineEdit::textEdited, this,
            [this](const QString& text) { importer_->setName(text.toStdString()); });
    connect(notes_, &QLineEdit::textEdited, this,
            [this](const QString& text) { importer_->setNotes(text.toStdString()); });

    const QString steps[] = {
        QStringLiteral("Copy the prompt below."),
        QStringLiteral("Open ChatGPT or Claude, attach a clear, well-lit photo of the person, and "
                       "paste the prompt."),
        QStringLiteral("Download the PNG it gives you back."),
        QStringLiteral("Choose that file here. The poses are cut out of it automatically."),
    };
    // Numbers the steps from 1 in array order, so the first line reads "1. Copy the prompt below."
    int number = 1;
    for (const QString& step : steps) {
        column->addWidget(labelOf(QStringLiteral("%1. %2").arg(number++).arg(step), "muted", part));
    }

    prompt_ = addPromptBox(
        column, {QStringLiteral("Copy the prompt"), QStringLiteral("Copied"), "primary"}, {},
        [this] { importer_->copyPrompt(); }, [this] { importer_->togglePrompt(); }, part);
    return part;
}

QWidget* PhotoImporterView::buildSheetPart() {
    auto* part = new QWidget(this);
    auto* column = new QVBoxLayout(part);
    column->setContentsMargins(0, 6, 0, 0);

    removeBackground_ = addBackgroundSwitch(
        column, QStringLiteral("Remove a flat background"),
        QStringLiteral("— for when the model could not make it transparent"),
        [this](bool on) { importer_->setRemoveBackground(on); }, part);
    // Sends the chosen path through the public chooseFile(), so both ways of giving a sheet run
    // the same code.
    choose_ = addSheetChooser(
        column, QStringLiteral("Choose the picture"),
        [this](const QString& path) { chooseFile(path); }, part);

    // Everything that needs a sliced sheet shares this one container, so draw() shows or hides the
    // summary, erase options and cells together.
    slicedPart_ = new QWidget(part);
    auto* sliced = new QVBoxLayout(slicedPart_);
    sliced->setContentsMargins(0, 0, 0, 0);
    summary_ = labelOf(QString(), "label", slicedPart_);
    sliced->addWidget(summary_);
    erase_ = eraseOptionsOf(*importer_, slicedPart_);
    sliced->addWidget(erase_);
    auto* grid = new QGridLayout();
    // All the cells are created up front and later only refilled. They run row by row: with 8 per
    // row, cell 10 lands in row 1, column 2, both counted from 0.
    for (int i = 0; i < sheets::kAskedCellCount; ++i) {
        auto* box = new QVBoxLayout();
        Cell cell{plainLabel(slicedPart_), labelOf(QString(), "muted", slicedPart_)};
        cell.picture->setFixedSize(kCellSide, kCellSide);
        cell.picture->setAlignment(Qt::AlignCenter);
        cell.slot->setAlignment(Qt::AlignHCenter);
        box->addWidget(cell.picture, 0, Qt::AlignHCenter);
        box->addWidget(cell.slot);
        grid->addLayout(box, i / kCellsPerRow, i % kCellsPerRow);
        // The position in cells_ is also the index into the model's cells, which drawCells()
        // depends on.
        cells_.push_back(cell);
    }
    sliced->addLayout(grid);
    column->addWidget(slicedPart_);
    return part;
}

QWidget* PhotoImporterView::firstField() const {
    return name_;
}

void PhotoImporterView::chooseFile(const QString& path) {
    chooseSheetFile(*importer_, path);
}

void PhotoImporterView::draw() {
    // Taken afresh on each call, so the widgets are set from the model's current state and not
    // from what changed.
    const settings_avatars::PhotoImporterView& view = importer_->view();
    showText(name_, view.name);
    showText(notes_, view.notes);
    showPromptBox(prompt_, view.prompt, view.promptShown, view.copied);
    showSwitch(removeBackground_, view.removeBackground);
    choose_.choose->setText(qtText(view.chooseText));
    // Choosing is blocked only while saving, so another picture can be picked during slicing; the
    // erase options and Save below are held back by the broader `busy`.
    choose_.choose->setEnabled(!view.saving);
    choose_.working->setVisible(view.slicing);

    slicedPart_->setVisible(view.sliced);
    summary_->setText(qtText(view.summary));
    erase_->show(view.erase, !view.busy);
    drawCells();

    showError(error_, view.error);
    save_->setText(view.saving ? QStringLiteral("Saving…") : QStringLiteral("Save avatar"));
    save_->setEnabled(!view.busy);
}

void PhotoImporterView::drawCells() {
    const settings_avatars::PhotoImporterView& view = importer_->view();
    // draw() also runs for changes such as a typed letter, and scaling every preview each time
    // would be wasted work. The previews are rebuilt only when the revision differs from the one
    // last drawn.
    if (view.sheetRevision == cellsDrawn_) {
        return;
    }
    cellsDrawn_ = view.sheetRevision;
    const auto& sheet = importer_->sheet();
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const Cell& cell = cells_[i];
        // Without a sheet, or past the end of the model's cells, the widget is blanked so that no
        // pose from an earlier sheet stays on show. With 30 cells in the view, for instance,
        // widgets 30 and up are cleared.
        if (!sheet || i >= view.cells.size()) {
            cell.picture->clear();
            cell.slot->clear();
            continue;
        }
        const settings_avatars::PhotoCell& shown = view.cells[i];
        // An empty cell gets a null pixmap, which removes the earlier picture, and its preview is
        // not read at all.
        cell.picture->setPixmap(shown.empty ? QPixmap()
                                            : cellPixmap(sheet->cells[i].preview, kCellSide));
        // The word has to follow setPixmap, because a QLabel holds either text or a picture and
        // setting one discards the other.
        if (shown.empty) {
            cell.picture->setText(QStringLiteral("empty"));
        }
        cell.slot->setText(qtText(shown.slot));
        cell.picture->setProperty("empty", shown.empty);
        // Tells a screen reader what the picture shows: the slot's name, with ", empty" added when
        // nothing was cut out for it.
        cell.picture->setAccessibleName(qtText(shown.slot) +
                                        (shown.empty ? QStringLiteral(", empty") : QString()));
    }
}

} // namespace tiko::ui::settings_view
