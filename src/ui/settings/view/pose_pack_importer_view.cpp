/*
 * Lays out the pose pack importer in three parts (pack, prompt, sheet) above a Cancel and Install
 * foot, and keeps them in step with a PosePackImporter that holds the state. Controls call the
 * importer, the importer notifies its subscriber, and draw() copies the state back into the
 * widgets. The animated preview cards are the exception to updating in place: drawPreview()
 * deletes and recreates them when the sheet's revision changes. Saving the reference image runs
 * the other way, with the importer calling back into this view to ask for a path.
 */
#include "pose_pack_importer_view.h"

#include "importer_footer.h"
#include "pose_preview_card.h"
#include "reference_image_file.h"
#include "ui/settings/sheets/prompt_text.h"
#include "widget_parts.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

namespace tiko::ui::settings_view {

using settings_avatars::PosePackImporter;
using settings_avatars::PosePackImporterPorts;
using sheets::PosePackLayout;

namespace {

// Side in pixels to which each animation frame on a preview card is scaled.
constexpr int kCardSide = 96;
constexpr int kCardsPerRow = 4;

// A part of the importer: a widget holding a column, under its title when it has one.
QVBoxLayout* partColumn(QWidget* part, const QString& title) {
    // Giving the layout its widget as parent installs it there, so `part` must not have a layout
    // yet.
    auto* column = new QVBoxLayout(part);
    column->setContentsMargins(0, 6, 0, 6);
    if (!title.isEmpty()) {
        column->addWidget(labelOf(title, "blockTitle", part));
    }
    return column;
}

// A line of `column`: the label, then the field taking the rest.
void addLabelled(QVBoxLayout* column, const QString& label, QWidget* field) {
    auto* line = new QHBoxLayout();
    // The label takes the field's parent as its own, so `field` must already have been created
    // inside the part.
    line->addWidget(labelOf(label, "label", field->parentWidget()));
    line->addWidget(field, 1);
    column->addLayout(line);
}

void setTone(QWidget* widget, const char* tone) {
    // Style sheet rules that select on a property are not applied again when the property changes,
    // so the widget is unpolished and polished. That work is skipped while the tone stays the
    // same, as draw() calls this on every change.
    if (widget->property("tone").toString() != QLatin1String(tone)) {
        widget->setProperty("tone", tone);
        widget->style()->unpolish(widget);
        widget->style()->polish(widget);
    }
}

} // namespace

PosePackImporterView::PosePackImporterView(PosePackImporterDeps deps, std::function<void()> cancel,
                                           QWidget* parent)
    : QFrame(parent)
    , deps_(std::move(deps)) {
    // The ports are filled from deps_ without moving, because saveReferenceImage() still needs
    // deps_ later for the save path and the assets. The last port hands that method to the
    // importer as a callback.
    importer_ = std::make_unique<PosePackImporter>(PosePackImporterPorts{
        deps_.registry, deps_.avatarId, deps_.avatarName, deps_.posesChanged, deps_.startSlicing,
        copyToClipboard, timers_, [this](const std::string& fileName, const std::string& url) {
            return saveReferenceImage(fileName, url);
        }});
    // The title and the hint are read once here and not touched by draw(), unlike the rest of the
    // state.
    const auto& view = importer_->view();

    setProperty("role", "block");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 14, 18, 14);
    column->addWidget(labelOf(qtText(view.title), "blockTitle", this));
    column->addWidget(labelOf(qtText(view.hint), "muted", this));
    nothingToAdd_ = labelOf(QString(), "label", this);
    column->addWidget(nothingToAdd_);
    packPart_ = buildPackPart();
    column->addWidget(packPart_);
    promptPart_ = buildPromptPart();
    column->addWidget(promptPart_);
    sheetPart_ = buildSheetPart();
    column->addWidget(sheetPart_);

    // `cancel` is moved into the foot and is gone after this. The Cancel button is kept as a
    // member because firstField() may need it.
    const ImporterFooter footer = addImporterFooter(
        column, QStringLiteral("Install 8 poses"), std::move(cancel),
        [this] { importer_->install(); }, this);
    error_ = footer.error;
    cancel_ = footer.cancel;
    install_ = footer.primary;

    // Subscribes once all widgets exist, since draw() writes to each part, then draws the starting
    // state by hand.
    unsubscribe_ = importer_->subscribe([this] { draw(); });
    draw();
}

PosePackImporterView::~PosePackImporterView() {
    // Ends the subscription while the widgets still exist, so no late change can reach draw()
    // during destruction.
    unsubscribe_();
}

QWidget* PosePackImporterView::buildPackPart() {
    auto* part = new QWidget(this);
    auto* column = partColumn(part, QString());
    pack_ = new QComboBox(part);
    pack_->setAccessibleName(QStringLiteral("Choose Pose Pack"));
    addLabelled(column, QStringLiteral("Choose Pose Pack:"), pack_);
    // activated fires only when the user picks an entry, so draw() refilling the list does not
    // choose a pack. The index works for view().packs because draw() adds the labels in that same
    // order; the range check covers a list that no longer matches.
    connect(pack_, &QComboBox::activated, this, [this](int index) {
        const auto& packs = importer_->view().packs;
        if (index >= 0 && index < int(packs.size())) {
            importer_->choosePack(packs[std::size_t(index)].id);
        }
    });

    description_ = labelOf(QString(), "muted", part);
    column->addWidget(description_);
    auto* state = new QHBoxLayout();
    badge_ = labelOf(QString(), "status", part);
    badge_->setWordWrap(false);
    state->addWidget(badge_);
    state->addStretch(1);
    removePack_ = buttonOf(QStringLiteral("Remove pack"), "danger", part);
    state->addWidget(removePack_);
    column->addLayout(state);
    connect(removePack_, &QPushButton::clicked, this, [this] { importer_->removePack(); });

    auto* poses = new QGridLayout();
    poses->setColumnStretch(1, 1);
    // One label and description pair per pose is made up front, without text. draw() fills them
    // for the chosen pack, so changing packs creates no widgets.
    for (int i = 0; i < settings_avatars::kPackPoseCount; ++i) {
        auto* label = labelOf(QString(), "label", part);
        label->setWordWrap(false);
        auto* description = labelOf(QString(), "muted", part);
        poses->addWidget(label, i, 0, Qt::AlignTop);
        poses->addWidget(description, i, 1);
        poseLines_.emplace_back(label, description);
    }
    column->addLayout(poses);
    return part;
}

QWidget* PosePackImporterView::buildPromptPart() {
    auto* part = new QWidget(this);
    auto* column = partColumn(part, QStringLiteral("Generate Sprite Sheet with Image Model"));
    notes_ = new QLineEdit(part);
    notes_->setMaxLength(int(sheets::kPromptNotesLimit));
    notes_->setPlaceholderText(QStringLiteral("e.g. wearing blue hoodie, gentle expressions"));
    notes_->setAccessibleName(QStringLiteral("Extra notes for model"));
    addLabelled(column, QStringLiteral("Extra notes for model:"), notes_);
    // Only typing reaches setNotes(); text that draw() puts into the field does not emit
    // textEdited.
    connect(notes_, &QLineEdit::textEdited, this,
            [this](const QString& text) { importer_->setNotes(text.toStdString()); });

    download_ = buttonOf(QStringLiteral("Download reference image"), "", part);
    connect(download_, &QPushButton::clicked, this,
            [this] { importer_->downloadReferenceImage(); });
    // The download button is passed along as an extra button of the prompt box, so it is created
    // first and not added to the column here.
    prompt_ = addPromptBox(
        column, {QStringLiteral("Copy prompt"), QStringLiteral("Copied prompt")}, {download_},
        [this] { importer_->copyPrompt(); }, [this] { importer_->togglePrompt(); }, part);
    return part;
}

QWidget* PosePackImporterView::buildSheetPart() {
    auto* part = new QWidget(this);
    auto* column = partColumn(part, QStringLiteral("Import Generated Sprite Sheet"));

    removeBackground_ = addBackgroundSwitch(
        column, QStringLiteral("Remove flat green / solid background"), QString(),
        [this](bool on) { importer_->setRemoveBackground(on); }, part);

    layout_ = new QComboBox(part);
    layout_->setAccessibleName(QStringLiteral("Grid layout"));
    // Each entry stores its layout value as item data. Choosing and drawing both go through that
    // value rather than the position, so the entries can be reordered without changing either.
    layout_->addItem(QStringLiteral("8 columns × 4 rows (Standard — 2 poses per row)"),
                     int(PosePackLayout::Standard));
    layout_->addItem(QStringLiteral("4 columns × 8 rows (Stacked — 1 pose per row)"),
                     int(PosePackLayout::Stacked));
    addLabelled(column, QStringLiteral("Grid layout: "), layout_);
    connect(layout_, &QComboBox::activated, this, [this](int index) {
        importer_->chooseLayout(PosePackLayout(layout_->itemData(index).toInt()));
    });

    choose_ = addSheetChooser(
        column, QStringLiteral("Choose sprite sheet image"),
        [this](const QString& path) { chooseFile(path); }, part);

    // Groups the erase options and the cards, so drawPreview() can hide them together while there
    // is no sheet.
    previewPart_ = new QWidget(part);
    auto* preview = new QVBoxLayout(previewPart_);
    preview->setContentsMargins(0, 6, 0, 0);
    preview->addWidget(labelOf(QStringLiteral("8-Pose Animated Preview"), "label", previewPart_));
    preview->addWidget(labelOf(QStringLiteral("Review the 8 poses playing their 4-frame "
                                              "animation loops before installing."),
                               "muted", previewPart_));
    erase_ = eraseOptionsOf(*importer_, previewPart_);
    preview->addWidget(erase_);
    // Stays empty here; drawPreview() adds the cards for each new sheet.
    cardGrid_ = new QGridLayout();
    preview->addLayout(cardGrid_);
    column->addWidget(previewPart_);
    return part;
}

QWidget* PosePackImporterView::firstField() const {
    // Without packs, draw() hides the part that holds the combo box, and a hidden widget cannot
    // take the keyboard, so Cancel is used instead.
    return importer_->view().packs.empty() ? static_cast<QWidget*>(cancel_) : pack_;
}

void PosePackImporterView::chooseFile(const QString& path) {
    chooseSheetFile(*importer_, path);
}

Status PosePackImporterView::saveReferenceImage(const std::string& fileName,
                                                const std::string& thumbnailUrl) {
    const QString offered = qtText(fileName);
    // A supplied askSavePath replaces the file dialog, which otherwise opens with the offered name
    // in the home folder.
    const QString path =
        deps_.askSavePath
            ? deps_.askSavePath(offered)
            : QFileDialog::getSaveFileName(this, QStringLiteral("Download reference image"),
                                           QDir::home().filePath(offered),
                                           QStringLiteral("PNG image (*.png)"));
    // An empty path means the user closed the dialog without choosing, so nothing is written and a
    // default Status is returned.
    if (path.isEmpty()) {
        return {};
    }
    return writeReferenceImage(thumbnailUrl, deps_.assets, path);
}

void PosePackImporterView::draw() {
    const settings_avatars::PosePackImporterView& view = importer_->view();
    const bool idle = !view.busy;

    nothingToAdd_->setText(qtText(view.nothingToAdd.value_or("")));
    nothingToAdd_->setVisible(view.nothingToAdd.has_value());
    // With no pack to offer, all three parts are hidden at once and the foot stays, so the
    // importer can still be cancelled.
    const bool offered = !view.packs.empty();
    packPart_->setVisible(offered);
    promptPart_->setVisible(offered);
    sheetPart_->setVisible(offered);

    std::vector<std::string> packLabels;
    // Stays -1 when no pack has the chosen id. With packs a, b, c and packId b, one label has been
    // collected when b is reached, so the index is 1.
    int chosenPack = -1;
    for (const auto& choice : view.packs) {
        if (choice.id == view.packId) {
            chosenPack = int(packLabels.size());
        }
        packLabels.push_back(choice.text);
    }
    showChoices(pack_, packLabels, chosenPack);
    pack_->setEnabled(idle);
    description_->setText(qtText(view.packDescription));
    badge_->setText(view.installed ? QStringLiteral("Pack Installed")
                                   : QStringLiteral("Not Installed"));
    setTone(badge_, view.installed ? "ok" : "pending");
    removePack_->setVisible(view.installed);
    removePack_->setEnabled(idle);
    // Walks the fixed lines rather than the poses, so lines beyond the pack's poses are cleared
    // instead of keeping the previous pack's text.
    for (std::size_t i = 0; i < poseLines_.size(); ++i) {
        const bool shown = i < view.poses.size();
        poseLines_[i].first->setText(shown ? qtText(view.poses[i].label) : QString());
        poseLines_[i].second->setText(shown ? qtText(view.poses[i].description) : QString());
    }

    showText(notes_, view.notes);
    showPromptBox(prompt_, view.prompt, view.promptShown, view.copied);

    showSwitch(removeBackground_, importer_->eraseOptions().removeBackground());
    {
        // Keeps the combo box from announcing a selection the user did not make while the stored
        // layout is looked up and shown.
        const QSignalBlocker quiet(layout_);
        layout_->setCurrentIndex(layout_->findData(int(view.layout)));
    }
    layout_->setEnabled(idle);
    choose_.choose->setText(view.sliced ? QStringLiteral("Choose a different picture")
                                        : QStringLiteral("Choose sprite sheet image"));
    // Unlike the install button, which appears only with a sliced sheet, this one is always shown
    // and is merely disabled while the importer is busy.
    choose_.choose->setEnabled(idle);
    choose_.working->setVisible(view.slicing);
    erase_->show(importer_->eraseOptions(), idle);
    drawPreview();

    showError(error_, view.error);
    install_->setVisible(view.sliced);
    install_->setText(view.installing ? QStringLiteral("Installing…")
                                      : QStringLiteral("Install 8 poses"));
    install_->setEnabled(idle);
    download_->setEnabled(idle);
}

void PosePackImporterView::drawPreview() {
    const auto& sheet = importer_->sheet();
    // Set before the revision check, so the visibility is right on every draw even when the cards
    // are left alone.
    previewPart_->setVisible(sheet.has_value());
    const auto& view = importer_->view();
    // The same cards stay while the revision is unchanged, so typing notes or copying the prompt
    // neither rebuilds the pixmaps nor replaces the running previews.
    if (view.sheetRevision == cardsDrawn_) {
        return;
    }
    cardsDrawn_ = view.sheetRevision;
    for (PosePreviewCard* card : cards_) {
        // Deleting a card also takes it out of cardGrid_, so its place is free for the new one.
        // cards_ is cleared right after, so no dead pointer is kept.
        delete card;
    }
    cards_.clear();
    // Comes after the old cards are removed, so a sheet that has gone leaves none behind.
    if (!sheet) {
        return;
    }
    const auto& preview = view.preview;
    for (std::size_t i = 0; i < preview.size(); ++i) {
        std::array<QPixmap, 4> frames;
        for (std::size_t f = 0; f < frames.size(); ++f) {
            // A frame without a cell keeps its null pixmap, so the remaining frames hold their
            // places in the loop. Otherwise the value is an index into the sheet's cells.
            if (const auto cell = preview[i].cells[f]) {
                frames[f] = cellPixmap(sheet->cells[std::size_t(*cell)].preview, kCardSide);
            }
        }
        auto* card = new PosePreviewCard(qtText(preview[i].label), qtText(preview[i].motionKind),
                                         std::move(frames), preview[i].framePeriodMs, previewPart_);
        // Fills the grid row by row: card 5 goes to row 5 / 4 = 1, column 5 % 4 = 1.
        cardGrid_->addWidget(card, int(i) / kCardsPerRow, int(i) % kCardsPerRow);
        cards_.push_back(card);
    }
}

} // namespace tiko::ui::settings_view
