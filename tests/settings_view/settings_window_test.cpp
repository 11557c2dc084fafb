#include "host/windows/settings_window.h"
#include "support/settings_window_rig.h"
#include "ui/settings/view/settings_page_view.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace tiko::host {
namespace {

// The window opens inside the screen's free area with room for its frame, at its usual size
// where that fits; on a small screen (or a large scale: 1920x1080 at 200 % is 960x540) it is as
// large as the screen allows, and so is its minimum.
TEST(SettingsWindowFit, OpensWithinTheFreeAreaOfEveryScreen) {
    struct Case {
        QRect area;
        QSize size;
    };
    const Case cases[] = {
        {QRect(0, 0, 1920, 1040), QSize(760, 560)}, {QRect(1920, 0, 1280, 1024), QSize(760, 560)},
        {QRect(0, 0, 960, 540), QSize(760, 500)},   {QRect(0, 0, 960, 508), QSize(760, 468)},
        {QRect(0, 24, 600, 400), QSize(584, 360)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.area.width()) + "x" + std::to_string(c.area.height()));
        const SettingsWindowFit fit = fitSettingsWindow(c.area);
        EXPECT_EQ(fit.geometry.size(), c.size);
        // The frame's allowance: the title bar above, borders elsewhere.
        EXPECT_TRUE(c.area.contains(fit.geometry.adjusted(-8, -32, 8, 8)));
        EXPECT_LE(fit.minimum.width(), fit.geometry.width());
        EXPECT_LE(fit.minimum.height(), fit.geometry.height());
        EXPECT_EQ(fit.minimum, QSize(640, 480).boundedTo(fit.geometry.size()));
    }
}

// A field that uses Escape itself, as a search field clearing its text does.
class ClearingField final : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride && !text().isEmpty() &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            event->accept();
            return true;
        }
        if (event->type() == QEvent::KeyPress && !text().isEmpty() &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            clear();
            return true;
        }
        return QLineEdit::event(event);
    }
};

struct OpenWindow {
    OpenWindow() {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    }
    // The page in the window uses the rig's parts: the window goes first.
    ~OpenWindow() { delete window.data(); }
    bool closed() {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.isNull();
    }
    QApplication& application = test::widgetTestApplication();
    QPointer<SettingsWindow> window = new SettingsWindow();
    test::SettingsWindowRig rig{window};
};

TEST(SettingsWindowKeys, EscapeAndCtrlWCloseTheWindow) {
    for (const QKeyCombination keys :
         {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::ControlModifier, Qt::Key_W)}) {
        OpenWindow open;
        ASSERT_EQ(open.rig.opened->page().phase(), ui::settings_page::SettingsPage::Phase::Ready);
        QTest::keyClick(QApplication::focusWidget(), keys.key(), keys.keyboardModifiers());
        EXPECT_TRUE(open.closed()) << QKeySequence(keys).toString().toStdString();
    }
}

// Escape in an open drop-down list closes the list only; a field that takes Escape for itself
// gets it first, and the next Escape closes the window.
TEST(SettingsWindowKeys, EscapeGoesFirstToWhatUsesIt) {
    OpenWindow open;
    auto* choice = open.window->findChild<QComboBox*>();
    ASSERT_NE(choice, nullptr);
    choice->setFocus();
    choice->showPopup();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(choice->view()->window()));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    EXPECT_FALSE(open.closed());
    EXPECT_FALSE(choice->view()->isVisible());

    auto* field = new ClearingField(QStringLiteral("tray"), open.rig.opened->view());
    field->show();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(open.closed());
    EXPECT_TRUE(field->text().isEmpty());
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_TRUE(open.closed());
}

} // namespace
} // namespace tiko::host
