/*
 * Tests the avatar section as a user meets it: tiles to choose from, importers that open in place
 * of the buttons, and where the keyboard goes when they close. Clicks and chosen files pass from
 * the view through the avatar registry to a host in memory, while the chosen avatar is stored in
 * the settings page; the tests look at both ends and at the redrawn tiles. The grid is rebuilt
 * after a change, so events are processed and widgets looked up again before they are checked.
 */
#include "support/memory_avatar_host.h"
#include "support/settings_page_rig.h"
#include "support/widget_keyboard.h"
#include "ui/settings/view/avatar_section_view.h"
#include "ui/settings/view/photo_importer_view.h"
#include "ui/settings/view/pose_pack_importer_view.h"
#include "ui/settings/view/qt_slicing.h"
#include "ui/settings/view/still_importer_view.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <type_traits>

namespace tiko::ui::settings_view {
namespace {

// The Avatar row over a real settings page and avatars kept in memory.
class AvatarSection : public ::testing::Test, protected test::SettingsPageRig {
protected:
    // Runs after the members are built, so no member may be a widget held by value; the section is
    // made in SetUp, when the application exists.
    AvatarSection() { test::widgetTestApplication(); }

    void SetUp() override {
        ASSERT_TRUE(openPage());
        // The id maker gives "mini-me" whatever the name, so tests know under which id the host
        // stores a new avatar.
        section = std::make_unique<AvatarSectionView>(AvatarSectionDeps{
            avatars, page, [](const std::string&) { return std::string("mini-me"); }, AssetScope(),
            qtStartSlicing(log), log});
        section->resize(700, 900);
        section->show();
        section->activateWindow();
        // QApplication::focusWidget() gives a widget only while a window of the application is
        // active, and many checks here rest on it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(section.get()));
        section->opened();
        QApplication::processEvents();
    }

    template <typename Widget>
    Widget* named(const QString& text) {
        // Gives null quietly when nothing visible matches, so tests can also use it to show that a
        // control is gone. Callers must check the result before using it.
        for (Widget* w : section->findChildren<Widget*>()) {
            if (w->isVisible() && (w->text() == text || w->accessibleName() == text)) {
                return w;
            }
        }
        return nullptr;
    }

    // A small picture file in the scratch folder.
    QString picture(const QString& name, QColor colour) {
        QImage image(16, 24, QImage::Format_ARGB32);
        image.fill(colour);
        const QString path = QString::fromStdString((dir.path() / name.toStdString()).string());
        // The format is named, so the ending in the file name does not decide what is written.
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    QString errorShown() {
        // The first visible error that has text; an empty string means that no error is shown.
        for (QLabel* l : section->findChildren<QLabel*>()) {
            if (l->isVisible() && l->property("role") == "error" && !l->text().isEmpty()) {
                return l->text();
            }
        }
        return {};
    }

    // The order matters: the loader uses the host, the registry uses both, and the section uses
    // the registry. Destruction runs the other way, so the section goes first.
    test::MemoryAvatarHost host;
    CharacterLoader avatarLoader{host, log};
    AvatarRegistry avatars{host, avatarLoader, log};
    std::unique_ptr<AvatarSectionView> section;
};

TEST_F(AvatarSection, StillPicturesBecomeTheAvatarOnTheDesktop) {
    QToolButton* tobble = named<QToolButton>("Tiko Tobble");
    ASSERT_NE(tobble, nullptr);
    // The built-in avatar is the one worn before anything is chosen.
    EXPECT_TRUE(tobble->isChecked());

    QPushButton* add = named<QPushButton>("Add still pictures…");
    ASSERT_NE(add, nullptr);
    QTest::mouseClick(add, Qt::LeftButton);
    QApplication::processEvents();
    // Asks for the open importer by type; null means that no importer of that type is open.
    StillImporterView* importer = section->importer<StillImporterView>();
    ASSERT_NE(importer, nullptr);
    EXPECT_FALSE(add->isVisible()) << "one importer at a time, in place of the buttons";

    QLineEdit* name = named<QLineEdit>("Avatar name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), name) << "the keyboard went on to the importer";
    QTest::keyClicks(name, "Mini Me");
    // Hands over the path directly, so no file dialog has to be worked.
    importer->chooseFile("idle", picture("me.png", Qt::red));
    // The upper-case ending is deliberate: it has to be accepted like a lower-case one.
    importer->chooseFile("happy", picture("glad.PNG", Qt::green));
    EXPECT_NE(named<QLabel>("me.png"), nullptr);
    EXPECT_NE(named<QPushButton>("Replace"), nullptr);

    QTest::mouseClick(named<QPushButton>("Save avatar"), Qt::LeftButton);
    QApplication::processEvents(); // the importer closes, the grid is drawn again
    QApplication::processEvents(); // and its new tiles are shown
    ASSERT_EQ(host.images.count("mini-me"), 1u) << errorShown().toStdString();
    EXPECT_EQ(host.images.at("mini-me").size(), 2u);
    EXPECT_EQ(host.images.at("mini-me")[1].extension, "png");
    EXPECT_EQ(section->importer<StillImporterView>(), nullptr);
    // Avatars made by the user are stored in the settings as "user:" and the id; built-in ones
    // have the bare id, such as "tobble".
    EXPECT_EQ(page.settings().character.characterId, "user:mini-me");
    // Saving raises the revision to 1, and the deletion below raises it to 2.
    EXPECT_EQ(page.settings().character.avatarRevision, 1);
    QToolButton* mine = named<QToolButton>("Mini Me");
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(mine->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), mine) << "the keyboard left the closed importer";

    QTest::keyClick(mine, Qt::Key_Tab);
    // Must hold before the next key is sent, since Space goes to whichever widget has the focus.
    // The delete button follows its tile in the tab order.
    ASSERT_EQ(QApplication::focusWidget(), named<QPushButton>("Delete Mini Me"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QApplication::processEvents();
    EXPECT_EQ(named<QToolButton>("Mini Me"), nullptr);
    // Deleting the worn avatar falls back to the built-in one, for the keyboard as well as for the
    // stored choice.
    EXPECT_EQ(QApplication::focusWidget(), named<QToolButton>("Tiko Tobble"));
    EXPECT_EQ(page.settings().character.characterId, "tobble");
    EXPECT_EQ(page.settings().character.avatarRevision, 2);
}

TEST_F(AvatarSection, TheBuiltInCousinIsOfferedBesideTobbleAndCanBeWorn) {
    QToolButton* tobble = named<QToolButton>("Tiko Tobble");
    QToolButton* cousin = named<QToolButton>("Tiko Wimble");
    ASSERT_NE(tobble, nullptr);
    ASSERT_NE(cousin, nullptr);
    EXPECT_FALSE(cousin->isChecked());
    EXPECT_FALSE(cousin->icon().isNull()) << "its thumbnail";
    EXPECT_EQ(named<QPushButton>("Delete Tiko Wimble"), nullptr) << "built-in, not the user's";

    QTest::mouseClick(cousin, Qt::LeftButton);
    QApplication::processEvents(); // the grid is drawn again with its new tiles
    EXPECT_EQ(page.settings().character.characterId, "wimble");
    // Looked up afresh, because the redraw made new tiles and the old pointers may no longer be
    // valid.
    ASSERT_NE(named<QToolButton>("Tiko Wimble"), nullptr);
    EXPECT_TRUE(named<QToolButton>("Tiko Wimble")->isChecked());
    EXPECT_FALSE(named<QToolButton>("Tiko Tobble")->isChecked());
}

TEST_F(AvatarSection, AFileThatCannotBeUsedIsToldInTheImporter) {
    QTest::mouseClick(named<QPushButton>("Add still pictures…"), Qt::LeftButton);
    QApplication::processEvents();
    StillImporterView* importer = section->importer<StillImporterView>();
    ASSERT_NE(importer, nullptr);

    const QString bitmap = QString::fromStdString((dir.path() / "old.bmp").string());
    // A readable picture, so it is refused for its type and not for being damaged.
    QImage(4, 4, QImage::Format_RGB32).save(bitmap, "BMP");
    importer->chooseFile("idle", bitmap);
    EXPECT_EQ(errorShown(), "\"old.bmp\" is not a PNG, GIF, WebP or JPEG.");

    QFile big(QString::fromStdString((dir.path() / "big.png").string()));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // One byte over the limit. The file holds no picture at all, yet the message is about its
    // size, so the size is judged before the content.
    big.resize(qint64(settings_avatars::kStillFileLimit) + 1);
    big.close();
    importer->chooseFile("idle", big.fileName());
    EXPECT_EQ(errorShown(), "\"big.png\" is larger than 8 MB.");

    // Neither a name nor a usable picture is there; the missing name is what gets reported, in
    // place of the earlier file error.
    QTest::mouseClick(named<QPushButton>("Save avatar"), Qt::LeftButton);
    EXPECT_EQ(errorShown(), "Give your avatar a name.");
    EXPECT_TRUE(host.avatars.empty());

    QTest::mouseClick(named<QPushButton>("Cancel"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(section->importer<StillImporterView>(), nullptr);
    EXPECT_NE(named<QPushButton>("Add still pictures…"), nullptr);
}

// Each way of making an avatar opens in place of the three buttons with the keyboard on it, and
// Cancel gives the keyboard back to the chosen avatar. Custom poses are for the chosen avatar.
TEST_F(AvatarSection, EachImporterOpensWithTheKeyboardAndCancelGivesItBack) {
    // Saved through the registry, past the view, so the section does not draw it by itself.
    ASSERT_TRUE(avatars.saveStillAvatar("mini-me", "Mini Me", {{"idle", "png", "aWRsZQ=="}}).ok());
    // Closing and opening again makes the section show the avatar just saved.
    section->closed();
    section->opened();
    QApplication::processEvents();
    // Chosen first, because custom poses are added to the chosen avatar and Cancel returns the
    // keyboard to its tile.
    QTest::mouseClick(named<QToolButton>("Mini Me"), Qt::LeftButton);
    QApplication::processEvents();

    // The pointer argument only carries the importer's type into the lambda. It is null and is
    // never dereferenced.
    const auto openAndCancel = [&](const QString& opener, auto* kind) {
        using Importer = std::remove_pointer_t<decltype(kind)>;
        // Adds the button's text to failures, since both openings run through the same lines.
        SCOPED_TRACE(opener.toStdString());
        QPushButton* button = named<QPushButton>(opener);
        // A failed ASSERT leaves the lambda only; the test goes on with the next importer.
        ASSERT_NE(button, nullptr);
        button->setFocus();
        // Opened by key and not by mouse, so the focus moves on from a button that is hidden as
        // the importer opens.
        QTest::keyClick(button, Qt::Key_Space);
        QApplication::processEvents();
        Importer* importer = section->importer<Importer>();
        ASSERT_NE(importer, nullptr);
        EXPECT_EQ(QApplication::focusWidget(), importer->firstField());
        EXPECT_EQ(named<QPushButton>(opener), nullptr) << "one importer at a time";
        QTest::mouseClick(named<QPushButton>("Cancel"), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(section->importer<Importer>(), nullptr);
        EXPECT_EQ(QApplication::focusWidget(), named<QToolButton>("Mini Me"));
    };
    openAndCancel(QStringLiteral("Make one from a photo…"),
                  static_cast<PhotoImporterView*>(nullptr));
    openAndCancel(QStringLiteral("Add custom poses…"), static_cast<PosePackImporterView*>(nullptr));

    QTest::mouseClick(named<QPushButton>("Add custom poses…"), Qt::LeftButton);
    QApplication::processEvents();
    auto* poses = section->importer<PosePackImporterView>();
    ASSERT_NE(poses, nullptr);
    // The title names the chosen avatar, which shows that the importer was opened for it.
    EXPECT_NE(named<QLabel>("Custom Poses for Mini Me"), nullptr);
}

} // namespace
} // namespace tiko::ui::settings_view
