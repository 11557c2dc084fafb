#include "support/settings_window_rig.h"
#include "ui/settings/view/row_view.h"
#include "ui/settings/view/settings_page_view.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <map>

namespace tiko::ui::settings_view {
namespace {

using settings_page::SectionId;
using test::SettingsWindowRig;

QScrollArea* panelOf(SettingsPageView* view) {
    return view->findChild<QScrollArea*>();
}

void openSection(SettingsPageView* view, SectionId section) {
    const auto& sections = settings_page::settingsSections();
    for (std::size_t i = 0; i < sections.size(); ++i) {
        if (sections[i].id == section) {
            view->sectionList()->setCurrentRow(int(i));
        }
    }
    // A section that sets its texts as it opens lays itself out once more.
    QApplication::processEvents();
    QApplication::processEvents();
}

// A block that is not inside another one (schedule cards are blocks inside their section's).
bool outermostBlock(const QWidget* w) {
    if (w->property("role").toString() != QStringLiteral("block")) {
        return false;
    }
    for (const QWidget* up = w->parentWidget(); up != nullptr; up = up->parentWidget()) {
        if (up->property("role").toString() == QStringLiteral("block")) {
            return false;
        }
    }
    return true;
}

std::string describe(const QWidget* w) {
    std::string text = w->metaObject()->className();
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        text += " \"" + label->text().toStdString() + "\"";
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        text += " \"" + button->text().toStdString() + "\"";
    } else if (!w->accessibleName().isEmpty()) {
        text += " named \"" + w->accessibleName().toStdString() + "\"";
    }
    return text;
}

// At every size the window allows, no section scrolls sideways or cuts a widget at the right,
// every top-level block of every section has one width, and in the narrow layout the text of a
// row keeps the width of the row instead of a column beside its control.
TEST(SettingsLayout, EverySectionFitsTheWindowAtEveryAllowedSize) {
    struct Size {
        int width;
        int height;
    };
    for (const Size size : {Size{640, 480}, Size{640, 900}, Size{680, 480}, Size{760, 560},
                            Size{900, 480}, Size{1200, 800}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        SettingsWindowRig rig;
        rig.window->resize(size.width, size.height);
        QApplication::processEvents();
        SettingsPageView* view = rig.opened->view();
        QScrollArea* panel = panelOf(view);
        std::map<int, std::string> blockWidths;
        for (const settings_page::SectionInfo& info : settings_page::settingsSections()) {
            SCOPED_TRACE(std::string(info.key));
            openSection(view, info.id);
            EXPECT_FALSE(panel->horizontalScrollBar()->isVisible());
            QWidget* viewport = panel->viewport();
            for (QWidget* w : panel->widget()->findChildren<QWidget*>()) {
                if (!w->isVisibleTo(panel->widget())) {
                    continue;
                }
                const QRect where(w->mapTo(viewport, QPoint(0, 0)), w->size());
                EXPECT_GE(where.left(), 0) << describe(w);
                EXPECT_LE(where.right(), viewport->width() - 1) << describe(w);
                // Squeezed below its own minimum, a widget's text is cut.
                EXPECT_GE(w->width(), std::min(w->minimumSizeHint().width(), w->maximumWidth()))
                    << describe(w);
                if (outermostBlock(w)) {
                    blockWidths.emplace(w->width(), info.key);
                }
                if (size.width < SettingsPageView::kNarrowWidth &&
                    qobject_cast<RowView*>(w->parentWidget()) != nullptr &&
                    w->property("role").toString() == QStringLiteral("label")) {
                    EXPECT_GE(w->width(), 400) << describe(w);
                }
            }
        }
        EXPECT_EQ(blockWidths.size(), 1u) << "the first section of each width: " << [&] {
            std::string all;
            for (const auto& [width, section] : blockWidths) {
                all += std::to_string(width) + " (" + section + ") ";
            }
            return all;
        }();
    }
}

void turnWheel(QWidget* over) {
    const QPointF at(over->width() / 2.0, over->height() / 2.0);
    QWheelEvent wheel(at, over->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(over, &wheel);
    QApplication::processEvents();
}

// The wheel over a slider or a choice the user is not using scrolls the page and leaves the
// value and the stored setting alone, in the rows of the general sections and in the views
// made later (a reminder card, the AI panel); once the control has the keyboard it turns.
TEST(SettingsLayout, TheWheelScrollsThePageUnlessTheControlHasTheKeyboard) {
    SettingsWindowRig rig;
    rig.window->resize(760, 480);
    rig.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(rig.window));
    SettingsPageView* view = rig.opened->view();
    QScrollBar* page = panelOf(view)->verticalScrollBar();
    const auto valueOf = [](QWidget* w) {
        if (auto* slider = qobject_cast<QSlider*>(w)) {
            return slider->value();
        }
        return qobject_cast<QComboBox*>(w)->currentIndex();
    };
    const auto first = [view](auto* kind) -> QWidget* {
        using Kind = std::remove_pointer_t<decltype(kind)>;
        for (Kind* w : view->findChildren<Kind*>()) {
            if (w->isVisible() && w->isEnabled()) {
                return w;
            }
        }
        return nullptr;
    };
    struct Case {
        SectionId section;
        std::function<QWidget*()> control;
    };
    const Case cases[] = {
        {SectionId::Character,
         [view] { return view->blocks()->row("character.scale")->control(); }},
        {SectionId::Behavior,
         [view] { return view->blocks()->row("behavior.roamMode")->control(); }},
        {SectionId::Reminders, [&] { return first(static_cast<QSlider*>(nullptr)); }},
        {SectionId::Ai, [&] { return first(static_cast<QComboBox*>(nullptr)); }},
    };
    for (const Case& c : cases) {
        openSection(view, c.section);
        QWidget* control = c.control();
        ASSERT_NE(control, nullptr) << int(c.section);
        SCOPED_TRACE(control->metaObject()->className());
        view->sectionList()->setFocus();
        page->setValue(0);
        const int before = valueOf(control);
        const settings::AppSettings saved = rig.opened->page().settings();
        EXPECT_EQ(control->focusPolicy(), Qt::StrongFocus);

        turnWheel(control);
        EXPECT_EQ(valueOf(control), before);
        EXPECT_EQ(rig.opened->page().settings(), saved);
        EXPECT_GT(page->value(), 0) << "the page did not scroll";
        EXPECT_NE(QApplication::focusWidget(), control) << "the wheel took the keyboard";

        control->setFocus();
        const int scrolled = page->value();
        turnWheel(control);
        EXPECT_NE(valueOf(control), before) << "the control with the keyboard did not turn";
        EXPECT_EQ(page->value(), scrolled);
    }
    EXPECT_NE(rig.opened->page().settings().character.scale, 1.0) << "the turn was not saved";
}

// The "Saved" notice shows below the section, never over it, and the section does not move to
// make room for it.
TEST(SettingsLayout, TheSavedNoticeNeverCoversTheSection) {
    SettingsWindowRig rig;
    rig.window->resize(640, 480);
    QApplication::processEvents();
    SettingsPageView* view = rig.opened->view();
    openSection(view, SectionId::Behavior);
    QWidget* viewport = panelOf(view)->viewport();
    const QRect shown(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
    RowView* away = view->blocks()->row("behavior.awayMinutes");
    ASSERT_NE(away, nullptr);
    qobject_cast<QSlider*>(away->control())->setValue(20);
    QApplication::processEvents();
    QLabel* notice = view->notice();
    ASSERT_TRUE(notice->isVisible());
    const QRect toast(notice->mapToGlobal(QPoint(0, 0)), notice->size());
    EXPECT_FALSE(toast.intersects(shown));
    EXPECT_GT(toast.left(), shown.center().x()) << "it keeps to the right";
    EXPECT_EQ(QRect(viewport->mapToGlobal(QPoint(0, 0)), viewport->size()), shown)
        << "the section moved when the notice came";
}

} // namespace
} // namespace tiko::ui::settings_view
