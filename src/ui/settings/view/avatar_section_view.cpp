#include "avatar_section_view.h"

#include "schedule_card_widgets.h"
#include "still_importer_view.h"
#include "widget_parts.h"

#include <QGridLayout>
#include <QHBoxLayout>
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
    auto* openers = new QHBoxLayout(openers_);
    openers->setContentsMargins(0, 0, 0, 0);
    addStills_ = buttonOf(QStringLiteral("Add still pictures…"), "", openers_);
    openers->addWidget(addStills_);
    openers->addStretch(1);
    column->addWidget(openers_);
    connect(addStills_, &QPushButton::clicked, this,
            [this] { picker_->openImporter(ImporterKind::Stills); });

    importerSlot_ = new QVBoxLayout();
    outer->addLayout(importerSlot_);
}

AvatarSectionView::~AvatarSectionView() {
    closed();
}

void AvatarSectionView::opened() {
    if (picker_) {
        return;
    }
    picker_ = std::make_unique<settings_avatars::AvatarPicker>(settings_avatars::AvatarPickerPorts{
        deps_.registry, [this]() -> const settings::AppSettings& { return deps_.page.settings(); },
        [this](const settings::Json& patch) { deps_.page.save(patch); }, deps_.sink});
    unsubscribe_ = picker_->subscribe([this] { draw(); });
    picker_->open();
}

void AvatarSectionView::closed() {
    delete still_;
    still_ = nullptr;
    if (unsubscribe_) {
        unsubscribe_();
        unsubscribe_ = nullptr;
    }
    picker_.reset();
}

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
        const std::string id = tile.id;
        connect(button, &QToolButton::clicked, this, [this, id] { picker_->choose(id); });
        stack->addWidget(button);
        if (tile.deletable) {
            auto* remove = buttonOf(QStringLiteral("Delete"), "danger", cell);
            remove->setAccessibleName(
                QStringLiteral("Delete %1").arg(QString::fromStdString(tile.name)));
            remove->setEnabled(!view.busy);
            connect(remove, &QPushButton::clicked, this, [this, id] { picker_->remove(id); });
            stack->addWidget(remove);
        }
        stack->addStretch(1);
        tiles_->addWidget(cell, i / kTilesPerRow, i % kTilesPerRow, Qt::AlignTop);
        ++i;
    }
    error_->setText(QString::fromStdString(view.error.value_or("")));
    error_->setVisible(view.error.has_value());
    openers_->setVisible(view.importer == ImporterKind::None);
    addStills_->setEnabled(!view.busy);
    drawImporter();
}

void AvatarSectionView::drawImporter() {
    const bool stills = picker_->view().importer == ImporterKind::Stills;
    if (stills && still_ == nullptr) {
        still_ = new StillImporterView(
            settings_avatars::StillImporterPorts{
                deps_.registry, deps_.directoryNameFor,
                // The importer's own button is running: let it return before the importer goes.
                [this](const std::string& id) {
                    QMetaObject::invokeMethod(
                        this,
                        [this, id] {
                            if (picker_) {
                                picker_->avatarSaved(id);
                            }
                        },
                        Qt::QueuedConnection);
                }},
            [this] {
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        if (picker_) {
                            picker_->closeImporter();
                        }
                    },
                    Qt::QueuedConnection);
            },
            this);
        importerSlot_->addWidget(still_);
    } else if (!stills && still_ != nullptr) {
        still_->hide();
        still_->deleteLater();
        still_ = nullptr;
    }
    chainFocus();
}

void AvatarSectionView::chainFocus() {
    std::vector<QWidget*> order{focusAnchor_};
    const auto takeFocusable = [&order](QWidget* container) {
        for (QWidget* w : container->findChildren<QWidget*>()) {
            if ((w->focusPolicy() & Qt::TabFocus) != 0) {
                order.push_back(w);
            }
        }
    };
    takeFocusable(grid_);
    order.push_back(addStills_);
    if (still_ != nullptr) {
        takeFocusable(still_);
    }
    chainTabOrder(order);
}

} // namespace tiko::ui::settings_view
