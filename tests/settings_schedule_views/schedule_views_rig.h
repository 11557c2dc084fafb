#pragma once

#include "settings_schedules/editors_rig.h"
#include "support/widget_keyboard.h"
#include "ui/settings/page/color_tokens.h"
#include "ui/settings/view/alarm_section_view.h"
#include "ui/settings/view/reminder_section_view.h"
#include "ui/settings/view/settings_style.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <memory>
#include <set>
#include <vector>

namespace tiko::test {

using ui::settings_view::AlarmSectionView;
using ui::settings_view::ReminderSectionView;
using ui::settings_view::ScheduleSectionDeps;

// A daily alarm at 09:30 with a five-minute warning, due at its next 09:30.
inline Alarm standupAlarm() {
    Alarm a;
    a.id = "alarm-standup";
    a.label = "Standup";
    a.enabled = true;
    // Minutes since midnight, 570 here.
    a.atMinutes = 9 * 60 + 30;
    a.repeatDaily = true;
    a.leadMinutes = 5;
    // The due time must agree with atMinutes, so change both together.
    a.nextTrigger = at(9, 30);
    a.animation = "wave";
    return a;
}

// The editors' rig with a section drawn in a themed window the size of the settings page's
// content column.
class ScheduleViews : public EditorsRig {
protected:
    // Qt needs its application object before the first widget is made, and show makes one.
    ScheduleViews() { widgetTestApplication(); }

    ScheduleSectionDeps deps() {
        return {lists,
                reminderRepo,
                alarmRepo,
                clock,
                timers,
                zone,
                random,
                [this] { return sources.avatars; },
                [this] { return sources.onScreenId; }};
    }

    // "Plants", a reminder of the user's, stored after the built-in ones; the page is opened.
    Reminder openWithPlants() {
        Reminder plants = schedules::makeCustomReminder(kOpened, 11);
        plants.title = "Plants";
        plants.message = "Water the fern";
        open();
        EXPECT_TRUE(reminderRepo.save(plants, 4).ok());
        EXPECT_TRUE(lists.load().ok());
        return plants;
    }

    // A window themed as the settings page, holding `section`, shown and opened.
    template <typename Section>
    Section& show(bool dark = false) {
        // This destroys the window of an earlier show together with its section, so references and
        // control pointers from before are no longer valid.
        window = std::make_unique<QWidget>();
        window->setObjectName(QStringLiteral("settingsRoot"));
        // A plain QWidget paints the background from a style sheet only with this attribute.
        window->setAttribute(Qt::WA_StyledBackground);
        const auto& tokens = ui::settings_page::colorTokens(dark);
        window->setPalette(ui::settings_view::paletteOf(tokens));
        window->setStyleSheet(ui::settings_view::styleSheetOf(tokens));
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(24, 24, 24, 24);
        // The window is the parent and owns the section, so nobody deletes it by hand.
        auto* section = new Section(deps(), window.get());
        layout->addWidget(section);
        layout->addStretch(1);
        window->resize(720, 400);
        window->show();
        window->activateWindow();
        // The section is opened after the window is shown, and the events are then handled so that
        // layout and focus have settled before a test looks.
        section->opened();
        QApplication::processEvents();
        return *section;
    }

    // The shown control with this accessible name.
    template <typename Control = QWidget>
    Control* named(const QString& name) {
        Control* found = nullptr;
        for (Control* c : window->findChildren<Control*>()) {
            if (c->accessibleName() == name && c->isVisible()) {
                // Two visible controls with one name fail the test but do not stop it; the later
                // one is returned.
                EXPECT_EQ(found, nullptr) << "two controls named " << name.toStdString();
                found = c;
            }
        }
        EXPECT_NE(found, nullptr) << "no control named " << name.toStdString();
        // Null when nothing matched. The failure is reported, but the caller goes on with the null
        // pointer.
        return found;
    }

    bool showsLabel(const QString& text) const {
        for (QLabel* label : window->findChildren<QLabel*>()) {
            // The whole text must match, so part of a label is not enough.
            if (label->text() == text && label->isVisible()) {
                return true;
            }
        }
        return false;
    }

    // The shown button with this text inside the card of this id.
    QPushButton* button(const std::string& cardId, const QString& text) {
        // Cards carry their record's id as object name, which is also what cardIdOf reads.
        QWidget* card = window->findChild<QWidget*>(QString::fromStdString(cardId));
        EXPECT_NE(card, nullptr) << "no card " << cardId;
        if (card != nullptr) {
            for (QPushButton* b : card->findChildren<QPushButton*>()) {
                if (b->text() == text && b->isVisible()) {
                    return b;
                }
            }
        }
        // The failure names the button and the card, and the null goes back to the caller, which
        // can assert on it.
        ADD_FAILURE() << "no button " << text.toStdString() << " on " << cardId;
        return nullptr;
    }

    // The id of the card this control is on.
    static std::string cardIdOf(QWidget* control) {
        // The walk starts at the control itself and stops at the first object name, so a control
        // with a name of its own would give that name instead of the card's.
        for (QWidget* w = control; w != nullptr; w = w->parentWidget()) {
            if (!w->objectName().isEmpty()) {
                return w->objectName().toStdString();
            }
        }
        return "";
    }

    // Being a member of the derived class, the window is destroyed before the members of
    // EditorsRig.
    std::unique_ptr<QWidget> window;
};

} // namespace tiko::test
