/*
 * Shows the user's avatars as a grid of buttons with an importer under it, driven by an
 * AvatarPicker that lives only between opened() and closed(). Clicks go to the picker, and its
 * notifications come back to draw(), which makes the grid anew and lets drawImporter() swap the
 * importer when its kind has changed. Since redrawing destroys the focused button, the keyboard's
 * place is remembered by accessible name, and the Tab chain is rebuilt each time. Calls from the
 * importers are queued through later(), so none of them destroys its own caller.
 */
#include "avatar_section_view.h"

#include "flow_layout.h"
#include "photo_importer_view.h"
#include "pose_pack_importer_view.h"
#include "schedule_card_widgets.h"
#include "still_importer_view.h"
#include "widget_parts.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tiko::ui::settings_view {

using settings_avatars::ImporterKind;

namespace {

constexpr int kThumbnailSide = 64;
constexpr int kTilesPerRow = 4;

} // namespace

AvatarSectionView::AvatarSectionView(AvatarSectionDeps deps, QWidget* parent)
    : SectionView(parent)
    , deps_(std::move(deps)) {
    // Unlike the tiles, this zero-size widget survives each redraw, so the Tab chain has a fixed
    // place to start from.
    focusAnchor_ = new QWidget(this);
    focusAnchor_->setFocusPolicy(Qt::NoFocus);
    focusAnchor_->setFixedSize(0, 0);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* block = new QFrame(this);
    block->setProperty("role", "block");
    outer->addWidget(block);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(18, 14, 18, 14);
    column->addWidget(labelOf(QStringLiteral("Avatar"), "label", block));
    column->addWidget(labelOf(QStringLiteral("Who lives on your desktop"), "muted", block));

    grid_ = new QWidget(block);
    tiles_ = new QGridLayout(grid_);
    tiles_->setContentsMargins(0, 6, 0, 6);
    column->addWidget(grid_);
    error_ = labelOf(QString(), "error", block);
    error_->hide();
    column->addWidget(error_);

    openers_ = new QWidget(block);
    // The three buttons do not fit beside each other in the narrowest window: they wrap.
    auto* openers = new FlowLayout(openers_);
    // picker_ is looked up at the click, not captured, so these connections, made once, serve each
    // picker that opened() creates.
    const auto opener = [this, openers](const QString& text, ImporterKind kind) {
        QPushButton* button = buttonOf(text, "", openers_);
        openers->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, kind] { picker_->openImporter(kind); });
        return button;
    };
    fromPhoto_ = opener(QStringLiteral("Make one from a photo…"), ImporterKind::Photo);
    addStills_ = opener(QStringLiteral("Add still pictures…"), ImporterKind::Stills);
    addPoses_ = opener(QStringLiteral("Add custom poses…"), ImporterKind::Poses);
    column->addWidget(openers_);

    importerSlot_ = new QVBoxLayout();
    outer->addLayout(importerSlot_);
}

AvatarSectionView::~AvatarSectionView() {
    closed();
}

void AvatarSectionView::opened() {
    // A repeated opened() without a closed() in between keeps the picker, and with it an importer
    // the user may be filling in.
    if (picker_) {
        return;
    }
    picker_ = std::make_unique<settings_avatars::AvatarPicker>(settings_avatars::AvatarPickerPorts{
        deps_.registry, [this]() -> const settings::AppSettings& { return deps_.page.settings(); },
        [this](const settings::Json& patch) { deps_.page.save(patch); }, deps_.sink});
    // Subscribed before open(), so that a change reported while opening is already drawn.
    unsubscribe_ = picker_->subscribe([this] { draw(); });
    picker_->open();
}

// The importer and the subscription go before the picker they lead to. The kind is reset as well,
// or drawImporter() would take an importer of the same kind as already drawn after the next
// opened(). A second call finds everything empty and does nothing, which matters because the
// destructor calls this too.
void AvatarSectionView::closed() {
    delete importer_;
    importer_ = nullptr;
    importerKind_ = ImporterKind::None;
    if (unsubscribe_) {
        unsubscribe_();
        unsubscribe_ = nullptr;
    }
    picker_.reset();
}

// A URL is tried as a built-in resource first, then as a file, which is read only if the asset
// scope allows it. With no URL, or a picture that fails to load, the result is a null pixmap and
// the tile shows just its text. Scaling keeps the proportions: a 128 by 256 picture becomes 32 by
// 64.
QPixmap AvatarSectionView::thumbnailOf(const std::optional<std::string>& url) const {
    if (!url) {
        return {};
    }
    QPixmap picture;
    if (const std::string resource = resourcePathOf(*url); !resource.empty()) {
        picture.load(QString::fromStdString(resource));
    } else if (const auto file = filePathOf(*url); !file.empty() && deps_.assets.allows(file)) {
        picture.load(QString::fromStdString(file.string()));
    }
    return picture.isNull() ? picture
                            : picture.scaled(kThumbnailSide, kThumbnailSide, Qt::KeepAspectRatio,
                                             Qt::SmoothTransformation);
}

void AvatarSectionView::draw() {
    const settings_avatars::AvatarPickerView& view = picker_->view();
    // The grid is made anew and the importer may close: whoever had the keyboard in the grid
    // gets it back on the same button, or on the chosen avatar when that button is gone or the
    // importer closed. While a deletion runs every button is disabled, and a new avatar is
    // listed only after its importer closed: the keyboard waits for a draw that has its button.
    QWidget* had = QApplication::focusWidget();
    // Noted now because drawImporter() below may clear importer_.
    const bool importerWasOpen = importer_ != nullptr;
    // Tests whether a name is stored, not whether it is empty: an empty one already stands for the
    // chosen avatar. A name still waiting from an earlier draw is not overwritten here.
    if (!keyboardReturnsTo_ && had != nullptr && grid_->isAncestorOf(had)) {
        keyboardReturnsTo_ = had->accessibleName();
    }
    QWidget* chosenTile = nullptr;
    // takeAt() hands over the layout item but not its widget, so the two are disposed of
    // separately.
    while (QLayoutItem* item = tiles_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Out of the grid at once (its button may still be running): the Tab chain is
            // rebuilt from the grid's children below.
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
    int i = 0;
    for (const settings_avatars::AvatarTile& tile : view.tiles) {
        auto* cell = new QWidget(grid_);
        auto* stack = new QVBoxLayout(cell);
        stack->setContentsMargins(0, 0, 0, 0);
        auto* button = new QToolButton(cell);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIcon(thumbnailOf(tile.thumbnailUrl));
        button->setIconSize(QSize(kThumbnailSide, kThumbnailSide));
        button->setText(QString::fromStdString(tile.name + "\n" + tile.line));
        button->setAccessibleName(QString::fromStdString(tile.name));
        button->setCheckable(true);
        button->setChecked(tile.chosen);
        button->setEnabled(!view.busy);
        button->setMinimumWidth(120);
        // Copied for the click handlers, which run long after this loop, when the picker's view
        // may hold other tiles.
        const std::string id = tile.id;
        connect(button, &QToolButton::clicked, this, [this, id] { picker_->choose(id); });
        stack->addWidget(button);
        if (tile.chosen) {
            chosenTile = button;
        }
        if (tile.deletable) {
            auto* remove = buttonOf(QStringLiteral("Delete"), "danger", cell);
            // The avatar's name sets this button apart from the other Delete buttons, also when
            // the keyboard's place is looked up by accessible name below.
            remove->setAccessibleName(
                QStringLiteral("Delete %1").arg(QString::fromStdString(tile.name)));
            remove->setEnabled(!view.busy);
            connect(remove, &QPushButton::clicked, this, [this, id] { picker_->remove(id); });
            stack->addWidget(remove);
        }
        stack->addStretch(1);
        // Fills row by row: the sixth tile has i = 5 and lands in row 1, column 1, counted from
        // zero.
        tiles_->addWidget(cell, i / kTilesPerRow, i % kTilesPerRow, Qt::AlignTop);
        // The layout would show a new child only later, but the search for the keyboard's button
        // below checks isVisible() within this same draw.
        cell->show();
        ++i;
    }
    error_->setText(QString::fromStdString(view.error.value_or("")));
    error_->setVisible(view.error.has_value());
    openers_->setVisible(view.importer == ImporterKind::None);
    for (QPushButton* opener : {fromPhoto_, addStills_, addPoses_}) {
        opener->setEnabled(!view.busy);
    }
    // Narrows what the loop just set: poses are added to an existing avatar, so an empty posesFor
    // keeps this button disabled.
    addPoses_->setEnabled(!view.busy && !view.posesFor.empty());
    drawImporter();
    // An importer closes on its own buttons, which may have passed the keyboard on (to the
    // section list, say) when they were disabled while saving.
    if (importerWasOpen && importer_ == nullptr) {
        keyboardReturnsTo_ = QString();
    }
    // Deleting an avatar "Mia" from the keyboard shows the path: the busy draw stores "Delete Mia"
    // and finds that button disabled, so the name is kept. The next draw has no such button, so
    // the target stays the chosen tile, which takes the focus, and the name is dropped.
    if (keyboardReturnsTo_) {
        QWidget* target = chosenTile;
        for (QAbstractButton* b : grid_->findChildren<QAbstractButton*>()) {
            if (!keyboardReturnsTo_->isEmpty() && b->accessibleName() == *keyboardReturnsTo_ &&
                b->isVisible()) {
                target = b;
            }
        }
        if (target != nullptr && target->isEnabled()) {
            target->setFocus();
            keyboardReturnsTo_.reset();
        }
    }
}

void AvatarSectionView::drawImporter() {
    const ImporterKind kind = picker_->view().importer;
    // An importer of the same kind stays as it is, with whatever was entered in it. Only the Tab
    // chain is renewed, as draw() has just replaced the grid's buttons.
    if (kind == importerKind_) {
        chainFocus();
        return;
    }
    if (importer_ != nullptr) {
        importer_->hide();
        importer_->deleteLater();
        importer_ = nullptr;
    }
    importerKind_ = kind;
    QWidget* first = nullptr;
    switch (kind) {
    case ImporterKind::None:
        break;
    case ImporterKind::Stills: {
        auto* still = new StillImporterView(
            {deps_.registry, deps_.directoryNameFor,
             [this](const std::string& id) { later([this, id] { picker_->avatarSaved(id); }); }},
            [this] { later([this] { picker_->closeImporter(); }); }, this);
        importer_ = still;
        first = still->firstField();
        break;
    }
    case ImporterKind::Photo: {
        auto* photo = new PhotoImporterView(
            {deps_.registry, deps_.directoryNameFor,
             [this](const std::string& id) { later([this, id] { picker_->avatarSaved(id); }); },
             deps_.startSlicing},
            [this] { later([this] { picker_->closeImporter(); }); }, this);
        importer_ = photo;
        first = photo->firstField();
        break;
    }
    case ImporterKind::Poses: {
        // This importer works on an avatar that already exists, so it is given the id and display
        // name, and reports changed poses rather than a newly saved avatar.
        const std::string& id = picker_->view().posesFor;
        auto* poses = new PosePackImporterView(
            {deps_.registry, id, nameOf(id), [this] { later([this] { picker_->posesChanged(); }); },
             deps_.startSlicing, deps_.assets, nullptr},
            [this] { later([this] { picker_->closeImporter(); }); }, this);
        importer_ = poses;
        first = poses->firstField();
        break;
    }
    }
    if (importer_ != nullptr) {
        importerSlot_->addWidget(importer_);
        // The button that opened it is gone; the keyboard goes on to the importer (which must
        // be shown to take it).
        importer_->show();
        if (first != nullptr) {
            first->setFocus();
        }
    }
    chainFocus();
}

// The importers call back from their own buttons: let the button return before the importer
// goes.
void AvatarSectionView::later(std::function<void()> step) {
    // With this view as the context object, Qt drops the queued call if the view is destroyed
    // first. picker_ is checked when the step runs, because closed() may have reset it in the
    // meantime.
    QMetaObject::invokeMethod(
        this,
        [this, step = std::move(step)] {
            if (picker_) {
                step();
            }
        },
        Qt::QueuedConnection);
}

std::string AvatarSectionView::nameOf(const std::string& id) const {
    for (const settings_avatars::AvatarTile& tile : picker_->view().tiles) {
        if (tile.id == id) {
            return tile.name;
        }
    }
    // An id without a tile stands in for its own name.
    return id;
}

void AvatarSectionView::chainFocus() {
    std::vector<QWidget*> order{focusAnchor_};
    const auto takeFocusable = [&order](QWidget* container) {
        for (QWidget* w : container->findChildren<QWidget*>()) {
            // A mask test, because Qt::StrongFocus contains the TabFocus bit along with others;
            // labels and click-only widgets are left out.
            if ((w->focusPolicy() & Qt::TabFocus) != 0) {
                order.push_back(w);
            }
        }
    };
    takeFocusable(grid_);
    order.insert(order.end(), {fromPhoto_, addStills_, addPoses_});
    if (importer_ != nullptr) {
        takeFocusable(importer_);
    }
    chainTabOrder(order);
}

} // namespace tiko::ui::settings_view
