#include "support/settings_window_rig.h"
#include "support/widget_pictures.h"
#include "ui/settings/view/settings_page_view.h"
#include "ui/settings/view/settings_search_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QShortcut>
#include <QTest>
#include <gtest/gtest.h>

namespace tiko::ui::settings_view {
namespace {

using settings_page::SectionId;

// The whole window, as the host makes it, with its search field.
class SearchFieldTest : public ::testing::Test, protected test::SettingsWindowRig {
protected:
    void SetUp() override { ASSERT_EQ(page().phase(), settings_page::SettingsPage::Phase::Ready); }

    settings_page::SettingsPage& page() { return opened->page(); }
    SettingsPageView& view() { return *opened->view(); }
    QLineEdit& field() { return *view().search()->field(); }

    void type(const QString& text) {
        field().setText(text);
        QApplication::processEvents();
    }

    // The sidebar entries left in the list, by label.
    std::vector<std::string> listed() {
        std::vector<std::string> labels;
        QListWidget* list = view().sectionList();
        for (int i = 0; i < list->count(); ++i) {
            if (!list->isRowHidden(i)) {
                labels.push_back(list->item(i)->text().toStdString());
            }
        }
        return labels;
    }

    // The row labels of the panel that stand out now.
    std::vector<std::string> highlighted() {
        std::vector<std::string> labels;
        for (QLabel* label : opened->view()->findChildren<QLabel*>()) {
            if (label->property("match").toBool() && label->isVisibleTo(window)) {
                labels.push_back(label->text().toStdString());
            }
        }
        return labels;
    }
};

TEST_F(SearchFieldTest, NamesItselfAndComesBeforeTheSectionsInTheTabOrder) {
    EXPECT_EQ(field().accessibleName(), QStringLiteral("Search settings"));
    EXPECT_EQ(field().placeholderText(), QStringLiteral("Search settings…"));
    const std::vector<QWidget*> order = test::tabOrderFrom(&field());
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(order[1], view().sectionList());
    EXPECT_NE(qobject_cast<QPushButton*>(order[2]), nullptr); // the project link
}

TEST_F(SearchFieldTest, FiltersTheSectionsFollowsTheFirstMatchAndHighlightsItsRows) {
    type(QStringLiteral("sound"));
    EXPECT_EQ(listed(), std::vector<std::string>{"General"});
    EXPECT_EQ(page().section(), SectionId::General);
    EXPECT_EQ(highlighted(), std::vector<std::string>{"Sound"});

    // From General, whose rows hold no key, to the AI section, drawn by its own widget.
    type(QStringLiteral("API key"));
    EXPECT_EQ(listed(), std::vector<std::string>{"AI"});
    EXPECT_EQ(page().section(), SectionId::Ai);
    EXPECT_EQ(highlighted(), (std::vector<std::string>{"Provider", "API key"}));

    // The seeded reminders' cards are found by their rows; every card's "Every" stands out.
    type(QStringLiteral("every"));
    EXPECT_EQ(listed(), (std::vector<std::string>{"Reminders", "Advanced"}));
    EXPECT_EQ(page().section(), SectionId::Reminders);
    const std::vector<std::string> everies = highlighted();
    ASSERT_FALSE(everies.empty());
    EXPECT_EQ(std::count(everies.begin(), everies.end(), "Every"), long(everies.size()));

    // Going to another match keeps the search and highlights that section's rows.
    view().sectionList()->setCurrentRow(7);
    QApplication::processEvents();
    EXPECT_EQ(page().section(), SectionId::Advanced);
    EXPECT_EQ(highlighted(), std::vector<std::string>{"Reset settings"});
}

TEST_F(SearchFieldTest, NoMatchSaysSoAndClearingBringsEverythingBack) {
    type(QStringLiteral("xyzzy"));
    EXPECT_TRUE(listed().empty());
    EXPECT_TRUE(view().search()->noMatch()->isVisibleTo(window));
    EXPECT_EQ(view().search()->noMatch()->text(), QStringLiteral("No settings match"));
    EXPECT_EQ(page().section(), SectionId::General); // the panel stays where it was

    type(QStringLiteral("sound"));
    type(QString());
    EXPECT_EQ(listed().size(), settings_page::settingsSections().size());
    EXPECT_FALSE(view().search()->noMatch()->isVisibleTo(window));
    EXPECT_TRUE(highlighted().empty());
}

// The window closes on Escape; the field takes it first while it holds text.
TEST_F(SearchFieldTest, EscapeClearsTheFieldBeforeItReachesTheWindow) {
    int closes = 0;
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    QObject::connect(close, &QShortcut::activated, [&closes] { ++closes; });
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    field().setFocus();
    type(QStringLiteral("frame"));
    EXPECT_EQ(listed(), std::vector<std::string>{"Advanced"});

    QTest::keyClick(&field(), Qt::Key_Escape);
    EXPECT_TRUE(field().text().isEmpty());
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(listed().size(), settings_page::settingsSections().size());

    QTest::keyClick(&field(), Qt::Key_Escape);
    EXPECT_EQ(closes, 1);
}

TEST_F(SearchFieldTest, InTheNarrowLayoutTheFieldTakesTheWholeWidth) {
    window->resize(520, 560);
    QApplication::processEvents();
    EXPECT_GE(field().width(), 520 - 2 * 24);
    type(QStringLiteral("sound"));
    EXPECT_EQ(listed(), std::vector<std::string>{"General"});
}

} // namespace
} // namespace tiko::ui::settings_view

namespace tiko::ui::settings_view {
namespace {

// Pictures of a search for a look by eye: a match, no match, and the narrow layout, light and
// dark.
TEST(SearchFieldPictures, WritesPicturesOfASearch) {
    const QString folder = test::pictureFolder();
    test::inEachPalette([&folder](test::SettingsWindowRig& rig, bool dark) {
        QLineEdit* field = rig.opened->view()->search()->field();
        const auto picture = [&](const QString& query, const char* name) {
            field->setText(query);
            QApplication::processEvents();
            const QString file = QStringLiteral("%1/search-%2-%3.png")
                                     .arg(folder, QString::fromLatin1(name),
                                          dark ? QStringLiteral("dark") : QStringLiteral("light"));
            EXPECT_TRUE(rig.window->grab().save(file)) << file.toStdString();
        };
        picture(QStringLiteral("sound"), "sound");
        picture(QStringLiteral("warn"), "warn");
        picture(QStringLiteral("xyzzy"), "nothing");
        rig.window->resize(560, 560);
        picture(QStringLiteral("every"), "narrow");
    });
}

} // namespace
} // namespace tiko::ui::settings_view
