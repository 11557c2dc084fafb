#include "settings_page_view.h"

#include "accessible_controls.h"
#include "combo_arrows.h"
#include "settings_search_field.h"
#include "settings_style.h"
#include "update_link.h"
#include "wheel_guard.h"
#include "widget_parts.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>

namespace tiko::ui::settings_view {

using settings_page::SectionId;
using settings_page::SettingsPage;

namespace {

QLabel* mutedLabel(const QString& text, QWidget* parent) {
    auto* label = plainLabel(text, parent);
    label->setProperty("role", "muted");
    label->setWordWrap(true);
    return label;
}

QWidget* brandOf(QWidget* parent) {
    auto* brand = new QWidget(parent);
    auto* row = new QHBoxLayout(brand);
    row->setContentsMargins(4, 4, 4, 12);
    row->setSpacing(10);
    auto* picture = plainLabel(brand);
    const QPixmap thumbnail(QStringLiteral(":/characters/tobble/thumbnail.png"));
    picture->setPixmap(thumbnail.scaled(38, 38, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    picture->setFixedSize(38, 38);
    auto* words = new QVBoxLayout();
    words->setSpacing(0);
    auto* name = plainLabel(QStringLiteral("Tiko Mer"), brand);
    name->setProperty("role", "brandName");
    words->addWidget(name);
    words->addWidget(mutedLabel(QStringLiteral("Companion settings"), brand));
    row->addWidget(picture);
    row->addLayout(words, 1);
    return brand;
}

} // namespace

SettingsPageView::SettingsPageView(SettingsPage& page, bool dark, QWidget* parent)
    : QWidget(parent)
    , page_(page) {
    installAccessibleControls();
    setObjectName(QStringLiteral("settingsRoot"));
    setAttribute(Qt::WA_StyledBackground);
    const settings_page::ColorTokens& tokens = settings_page::colorTokens(dark);
    setPalette(paletteOf(tokens));
    setStyleSheet(styleSheetOf(tokens));
    new WheelGuard(this);
    new ComboArrows(this);

    root_ = new QBoxLayout(QBoxLayout::LeftToRight, this);
    root_->setContentsMargins(0, 0, 0, 0);
    root_->setSpacing(0);

    sidebar_ = new QFrame(this);
    sidebar_->setObjectName(QStringLiteral("sidebar"));
    sidebar_->setFixedWidth(kSidebarWidth);
    auto* side = new QVBoxLayout(sidebar_);
    side->setContentsMargins(12, 16, 12, 14);
    brand_ = brandOf(sidebar_);
    side->addWidget(brand_);
    // Made before the section list, it comes before it in the Tab order.
    search_ = new SettingsSearchField(page_, sidebar_);
    side->addWidget(search_);
    sections_ = new QListWidget(sidebar_);
    sections_->setObjectName(QStringLiteral("sections"));
    sections_->setAccessibleName(QStringLiteral("Settings sections"));
    sections_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With a screen reader on, selecting the first entry below makes the list place its entries
    // at once, to tell the reader where the entry is; unpolished, the list would place them
    // without the page's style sheet (14 pixels apart) and keep those places.
    sections_->ensurePolished();
    for (const settings_page::SectionInfo& section : settings_page::settingsSections()) {
        sections_->addItem(QString::fromUtf8(section.label.data(), int(section.label.size())));
    }
    sections_->setCurrentRow(0);
    side->addWidget(sections_, 1);
    projectLink_ = new QPushButton(QStringLiteral("Tiko Mer · project page"), sidebar_);
    projectLink_->setProperty("role", "link");
    projectLink_->setCursor(Qt::PointingHandCursor);
    projectLink_->setAutoDefault(false);
    side->addWidget(projectLink_);
    root_->addWidget(sidebar_);

    screens_ = new QStackedWidget(this);
    loading_ = mutedLabel(QStringLiteral("Loading…"), screens_);
    loading_->setAlignment(Qt::AlignCenter);
    screens_->addWidget(loading_);

    failure_ = new QWidget(screens_);
    auto* failureColumn = new QVBoxLayout(failure_);
    failureColumn->setContentsMargins(32, 32, 32, 32);
    auto* failureHeading = plainLabel(QStringLiteral("Settings unavailable"), failure_);
    failureHeading->setProperty("role", "heading");
    failureText_ = plainLabel(failure_);
    failureText_->setWordWrap(true);
    failureColumn->addWidget(failureHeading);
    failureColumn->addWidget(failureText_);
    failureColumn->addWidget(mutedLabel(
        QStringLiteral("The companion keeps running with its current settings."), failure_));
    failureColumn->addStretch(1);
    screens_->addWidget(failure_);

    // The section scrolls above a strip of its own at the bottom of the panel, where the
    // "Saved" notice shows: the notice never covers a control the user is reaching for.
    panel_ = new QWidget(screens_);
    auto* panelColumn = new QVBoxLayout(panel_);
    panelColumn->setContentsMargins(0, 0, 0, 0);
    panelColumn->setSpacing(0);
    scroll_ = new QScrollArea(panel_);
    scroll_->setWidgetResizable(true);
    // The column is made to fit the width (see placeColumn), so the page never scrolls sideways.
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->installEventFilter(this);
    // Tab goes from the section list (and the project link) straight to the section's controls.
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll_);
    content->setObjectName(QStringLiteral("panelContent"));
    centre_ = new QHBoxLayout(content);
    centre_->setContentsMargins(kPanelMargin, 24, kPanelMargin, 28);
    auto* column = new QWidget(content);
    columnBox_ = column;
    auto* columnLayout = new QVBoxLayout(column);
    column_ = columnLayout;
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(6);
    heading_ = plainLabel(column);
    heading_->setProperty("role", "heading");
    header_ = mutedLabel(QString(), column);
    columnLayout->addWidget(heading_);
    columnLayout->addWidget(header_);
    columnLayout->addSpacing(12);
    blocks_ = new BlocksView(
        RowCallbacks{[this](const std::string& key, const settings::Json& value) {
                         page_.change(key, value);
                     },
                     [this](settings_page::RowAction action) { page_.press(action); }},
        column);
    columnLayout->addWidget(blocks_);
    pending_ = mutedLabel(QString(), column);
    columnLayout->addWidget(pending_);
    columnLayout->addStretch(1);
    centre_->addWidget(column);
    centre_->addStretch(1);
    scroll_->setWidget(content);
    panelColumn->addWidget(scroll_, 1);

    search_->follow(sections_, content);

    auto* footer = new QFrame(panel_);
    footer->setObjectName(QStringLiteral("noticeStrip"));
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(kPanelMargin, 6, 18, 8);
    footerRow->addStretch(1);
    toast_ = plainLabel(footer);
    toast_->setObjectName(QStringLiteral("toast"));
    toast_->setAttribute(Qt::WA_Hover);
    toast_->setWordWrap(true);
    toast_->installEventFilter(this);
    sections_->installEventFilter(this);
    footerRow->addWidget(toast_);
    // The strip keeps the notice's room while none shows, so the section does not move when one
    // comes or goes.
    toast_->setText(QStringLiteral("Saved"));
    QSizePolicy keepsRoom = toast_->sizePolicy();
    keepsRoom.setRetainSizeWhenHidden(true);
    toast_->setSizePolicy(keepsRoom);
    toast_->hide();
    panelColumn->addWidget(footer);
    screens_->addWidget(panel_);
    root_->addWidget(screens_, 1);

    // A screen reader selects an entry without making it current (the entry's Toggle action):
    // the selected entry becomes the current one, which opens its section.
    connect(sections_, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> selected = sections_->selectedItems();
        if (!selected.isEmpty() && sections_->row(selected.front()) != sections_->currentRow()) {
            sections_->setCurrentRow(sections_->row(selected.front()));
        }
    });
    connect(sections_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row < int(settings_page::settingsSections().size())) {
            page_.selectSection(settings_page::settingsSections()[std::size_t(row)].id);
            scroll_->verticalScrollBar()->setValue(0);
        }
    });
    connect(projectLink_, &QPushButton::clicked, this, [this] { page_.openProjectPage(); });
    // The scroll area takes no focus itself, so it does not follow the keyboard on its own:
    // whatever gets the focus in the section, by Tab or because it just opened, is scrolled to
    // once the layout has placed it (a part that just opened has no place yet).
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now != nullptr && scroll_->widget()->isAncestorOf(now)) {
            QMetaObject::invokeMethod(
                this,
                [this, target = QPointer<QWidget>(now)] {
                    if (target != nullptr && target->hasFocus()) {
                        scroll_->ensureWidgetVisible(target);
                    }
                },
                Qt::QueuedConnection);
        }
    });

    unsubscribe_ = page_.subscribe([this] { redraw(); });
    redraw();
}

// The subscription's callback captures this widget and must not be called once it is gone.
SettingsPageView::~SettingsPageView() {
    if (unsubscribe_) {
        unsubscribe_();
    }
}

void SettingsPageView::redraw() {
    switch (page_.phase()) {
    case SettingsPage::Phase::Loading:
        screens_->setCurrentWidget(loading_);
        sections_->setEnabled(false);
        return;
    case SettingsPage::Phase::Failed:
        failureText_->setText(QString::fromStdString(page_.loadError()));
        screens_->setCurrentWidget(failure_);
        sections_->setEnabled(false);
        return;
    case SettingsPage::Phase::Ready:
        break;
    }
    screens_->setCurrentWidget(panel_);
    sections_->setEnabled(true);
    if (!ready_) {
        ready_ = true;
        // While loading, the disabled list passed the keyboard on to whatever came next; the
        // window opens with it on the sections, however long loading took.
        sections_->setFocus();
    }
    const settings_page::SectionInfo& section = settings_page::sectionInfo(page_.section());
    heading_->setText(QString::fromUtf8(section.label.data(), int(section.label.size())));
    header_->setText(QString::fromUtf8(section.header.data(), int(section.header.size())));
    const std::vector<settings_page::Block> blocks = page_.blocks();
    blocks_->show(blocks);
    blocks_->setStacked(narrow_);
    blocks_->setVisible(!blocks.empty());
    const auto own = sectionViews_.find(page_.section());
    SectionView* shown = own == sectionViews_.end() ? nullptr : own->second;
    if (shown != shownSection_) {
        if (shownSection_ != nullptr) {
            shownSection_->hide();
            shownSection_->closed();
        }
        shownSection_ = shown;
        if (shown != nullptr) {
            shown->setNarrow(narrow_);
            shown->show();
            shown->opened();
        }
    }
    pending_->setVisible(blocks.empty() && shown == nullptr);
    search_->refresh();

    const auto& notice = page_.notice().shown();
    if (notice) {
        toast_->setText(QString::fromStdString(notice->text));
        toast_->setProperty(
            "tone", notice->tone == settings_page::SaveNotice::Tone::Failed ? "failed" : "saved");
        toast_->style()->unpolish(toast_);
        toast_->style()->polish(toast_);
        toast_->show();
    } else {
        toast_->hide();
    }
}

// Expects a view that is not null and makes it part of the content column. It is hidden at first;
// the closing redraw() shows and opens it at once if the page is ready and its section is the
// selected one.
void SettingsPageView::setSectionView(SectionId section, SectionView* view) {
    view->setParent(blocks_->parentWidget());
    view->hide();
    // Below the blocks, above the closing stretch.
    column_->insertWidget(column_->indexOf(pending_), view);
    sectionViews_[section] = view;
    redraw();
}

void SettingsPageView::showUpdates(UpdateNotice& notice, std::function<bool()> reducedMotion) {
    updateLink_ = new UpdateLink(notice, std::move(reducedMotion), sidebar_);
    // The cast holds because the constructor gave the sidebar a QVBoxLayout. The link goes right
    // below the project link: with the brand at 0, the sections at 1 and the project link at 2, it
    // is inserted at 3.
    auto* side = static_cast<QVBoxLayout*>(sidebar_->layout());
    side->insertWidget(side->indexOf(projectLink_) + 1, updateLink_, 0, Qt::AlignLeft);
    // Made last, it would come last in the Tab order; it belongs after the project link.
    setTabOrder(projectLink_, updateLink_);
}

void SettingsPageView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    setNarrow(width() < kNarrowWidth);
}

// Does its work only when the mode flips, so a resize within one mode costs nothing here. Each
// branch has to undo what the other one set.
void SettingsPageView::setNarrow(bool narrow) {
    if (narrow_ == narrow) {
        return;
    }
    narrow_ = narrow;
    root_->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    brand_->setVisible(!narrow);
    // The style sheet can select on this property, and as with the toast's tone, the style must be
    // applied again for the change to take effect.
    sidebar_->setProperty("narrow", narrow);
    sidebar_->style()->unpolish(sidebar_);
    sidebar_->style()->polish(sidebar_);
    if (narrow) {
        // setFixedWidth() had set both the minimum and the maximum, so both are released to let
        // the sidebar span the window.
        sidebar_->setMinimumWidth(0);
        sidebar_->setMaximumWidth(QWIDGETSIZE_MAX);
        sections_->setFlow(QListView::LeftToRight);
        sections_->setWrapping(false);
        sections_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // The list now runs sideways as a single line, so its height follows from one row: a row
        // hint of 30 gives 54.
        sections_->setFixedHeight(sections_->sizeHintForRow(0) + 24);
    } else {
        sidebar_->setFixedWidth(kSidebarWidth);
        sections_->setFlow(QListView::TopToBottom);
        sections_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Releases both limits that setFixedHeight() set in the narrow mode, so the list can fill
        // the sidebar's height again.
        sections_->setMinimumHeight(0);
        sections_->setMaximumHeight(QWIDGETSIZE_MAX);
    }
    blocks_->setStacked(narrow);
    // Hidden views are told as well; redraw() tells a view once more when it is about to be shown.
    for (const auto& [section, view] : sectionViews_) {
        view->setNarrow(narrow);
    }
}

// The column's width follows the window's alone: it is measured as if the vertical scroll bar
// were always there, so blocks keep their width (and place) from a short section to a long one.
// A column narrower than its contents would cut them: the layout of every section is made to
// fit the narrowest window instead.
void SettingsPageView::placeColumn() {
    if (columnBox_ == nullptr) {
        return;
    }
    const int gutter = scroll_->verticalScrollBar()->sizeHint().width();
    const int room = scroll_->width() - gutter;
    const int width = std::max(0, std::min(kContentMaxWidth, room - 2 * kPanelMargin));
    const QMargins margins = centre_->contentsMargins();
    centre_->setContentsMargins(std::max(0, (room - width) / 2), margins.top(), 0,
                                margins.bottom());
    columnBox_->setFixedWidth(width);
}

bool SettingsPageView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scroll_ && event->type() == QEvent::Resize) {
        placeColumn();
    }
    // Laid out in a row, the list answers only Left and Right; Up and Down, which the keyboard
    // learned in the wide window, keep moving through the sections.
    if (watched == sections_ && narrow_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int step = key->key() == Qt::Key_Down ? 1 : key->key() == Qt::Key_Up ? -1 : 0;
        if (step != 0 && key->modifiers() == Qt::NoModifier) {
            // Entries a search hides are passed over.
            for (int row = sections_->currentRow() + step; row >= 0 && row < sections_->count();
                 row += step) {
                if (!sections_->item(row)->isHidden()) {
                    sections_->setCurrentRow(row);
                    break;
                }
            }
            return true;
        }
    }
    if (watched == toast_) {
        if (event->type() == QEvent::Enter) {
            page_.notice().hovered(true);
        } else if (event->type() == QEvent::Leave) {
            page_.notice().hovered(false);
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tiko::ui::settings_view
