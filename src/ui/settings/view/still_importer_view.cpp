/*
 * Draws the form for an avatar made of one picture per mood and passes what the user does to
 * importer_, which holds the name, the chosen files, the error and the saving state. Changes come
 * back through the subscription, and draw() copies the importer's view into the widgets. The
 * scaled previews are the exception: they live here in previews_, under the same slot ids that key
 * the rows in lines_.
 */
#include "still_importer_view.h"

#include "widget_parts.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tiko::ui::settings_view {

using settings_avatars::StillPicture;
using settings_avatars::stillSlots;

namespace {

constexpr int kPreviewSide = 48;

} // namespace

StillImporterView::StillImporterView(settings_avatars::StillImporterPorts ports,
                                     std::function<void()> cancel, QWidget* parent)
    : QFrame(parent)
    , importer_(std::move(ports)) {
    setProperty("role", "block");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 14, 18, 14);
    column->addWidget(labelOf(QStringLiteral("Add your own avatar"), "blockTitle", this));
    column->addWidget(labelOf(
        QStringLiteral("One picture per mood. PNG with a transparent background looks best. Only "
                       "“Normal” is required — anything you skip reuses the closest picture you "
                       "did provide."),
        "muted", this));

    auto* nameLine = new QHBoxLayout();
    nameLine->addWidget(labelOf(QStringLiteral("Name"), "label", this));
    name_ = new QLineEdit(this);
    name_->setMaxLength(settings_avatars::kAvatarNameMaxLength);
    name_->setPlaceholderText(QStringLiteral("Mini me"));
    name_->setAccessibleName(QStringLiteral("Avatar name"));
    nameLine->addWidget(name_, 1);
    column->addLayout(nameLine);
    // textEdited fires for the user's typing and not for text set by code, so draw() can write the
    // name back without calling setName() again.
    connect(name_, &QLineEdit::textEdited, this,
            [this](const QString& text) { importer_.setName(text.toStdString()); });

    auto* grid = new QGridLayout();
    grid->setColumnStretch(1, 1);
    int row = 0;
    for (const auto& slot : stillSlots()) {
        Line line{plainLabel(this), labelOf(QString(), "muted", this),
                  buttonOf(QStringLiteral("Choose"), "", this)};
        line.preview->setFixedSize(kPreviewSide, kPreviewSide);
        line.preview->setAlignment(Qt::AlignCenter);
        // This changes the label text only.
        const bool required = std::string(slot.slot) == "idle";
        auto* text = new QVBoxLayout();
        text->addWidget(labelOf(QString::fromUtf8(slot.label) +
                                    (required ? QStringLiteral(" required") : QString()),
                                "label", this));
        text->addWidget(labelOf(QString::fromUtf8(slot.hint), "muted", this));
        text->addWidget(line.file);
        grid->addWidget(line.preview, row, 0);
        grid->addLayout(text, row, 1);
        grid->addWidget(line.choose, row, 2, Qt::AlignVCenter);
        line.choose->setAccessibleName(
            QStringLiteral("Choose the %1 picture").arg(QString::fromUtf8(slot.label)));
        // Copied so that the click handler has its own id after the loop has ended.
        const std::string id = slot.slot;
        connect(line.choose, &QPushButton::clicked, this, [this, id] {
            const QString path = QFileDialog::getOpenFileName(
                this, QStringLiteral("Choose a picture"), QString(),
                QStringLiteral("Pictures (*.png *.gif *.webp *.jpg *.jpeg)"));
            // The path is empty when the dialog is cancelled, and the earlier choice then stays.
            if (!path.isEmpty()) {
                chooseFile(id, path);
            }
        });
        lines_.emplace(id, line);
        ++row;
    }
    column->addLayout(grid);

    error_ = labelOf(QString(), "error", this);
    column->addWidget(error_);
    auto* actions = new QHBoxLayout();
    actions->addStretch(1);
    auto* cancelButton = buttonOf(QStringLiteral("Cancel"), "danger", this);
    save_ = buttonOf(QStringLiteral("Save avatar"), "primary", this);
    actions->addWidget(cancelButton);
    actions->addWidget(save_);
    column->addLayout(actions);
    connect(cancelButton, &QPushButton::clicked, this, [cancel = std::move(cancel)] { cancel(); });
    connect(save_, &QPushButton::clicked, this, [this] { importer_.save(); });

    // Comes last because draw() uses every row, the error label and the Save button. The direct
    // call after it shows the starting state without waiting for a change.
    unsubscribe_ = importer_.subscribe([this] { draw(); });
    draw();
}

StillImporterView::~StillImporterView() {
    // Done while the importer and the widgets still exist, so no notification can reach a view
    // that is partly destroyed.
    unsubscribe_();
}

QWidget* StillImporterView::firstField() const {
    return name_;
}

// Name and size are checked before the file is opened, so a refused file is never read. Both
// failures return before previews_ is touched, which leaves the slot's previous preview in place.
void StillImporterView::chooseFile(const std::string& slot, const QString& path) {
    const QFileInfo info(path);
    const std::string fileName = info.fileName().toStdString();
    const auto extension =
        settings_avatars::stillFileExtension(fileName, std::uint64_t(info.size()));
    if (!extension.ok()) {
        importer_.chooseFailed(extension.error());
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        importer_.chooseFailed("\"" + fileName + "\" could not be read.");
        return;
    }
    const QByteArray bytes = file.readAll();
    QPixmap preview;
    // Bytes that Qt cannot decode leave the pixmap null. The slot then gets an empty preview, but
    // the file still goes to the importer. Otherwise the picture is fitted into the square with
    // its proportions kept: 400 × 200 becomes 48 × 24.
    preview.loadFromData(bytes);
    previews_[slot] = preview.isNull()
                          ? QPixmap()
                          : preview.scaled(kPreviewSide, kPreviewSide, Qt::KeepAspectRatio,
                                           Qt::SmoothTransformation);
    // The preview has to be stored before this call, because a notification sent from within it
    // runs draw(), which reads previews_. The importer gets the original bytes as Base64, not the
    // scaled picture; 300 bytes become 400 characters.
    importer_.choose(
        StillPicture{slot, extension.value(), bytes.toBase64().toStdString(), fileName});
}

void StillImporterView::draw() {
    const settings_avatars::StillImporterView& view = importer_.view();
    showText(name_, view.name);
    for (const auto& line : view.lines) {
        // at() throws for an unknown slot, so every slot in the importer's view needs a row built
        // in the constructor.
        const Line& widgets = lines_.at(line.slot->slot);
        const bool chosen = line.fileName.has_value();
        widgets.file->setText(chosen ? QString::fromStdString(*line.fileName) : QString());
        widgets.file->setVisible(chosen);
        widgets.choose->setText(chosen ? QStringLiteral("Replace") : QStringLiteral("Choose"));
        const auto preview = previews_.find(line.slot->slot);
        // The importer's file name decides whether a picture shows, so a preview left in previews_
        // stays hidden once its slot has no file.
        widgets.preview->setPixmap(chosen && preview != previews_.end() ? preview->second
                                                                        : QPixmap());
    }
    error_->setText(QString::fromStdString(view.error.value_or("")));
    error_->setVisible(view.error.has_value());
    save_->setText(view.saving ? QStringLiteral("Saving…") : QStringLiteral("Save avatar"));
    // Disabled during a save so that a second click cannot start another; the next draw() after
    // saving ends enables it again.
    save_->setEnabled(!view.saving);
}

} // namespace tiko::ui::settings_view
