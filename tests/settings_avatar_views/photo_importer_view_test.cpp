/*
 * Runs the photo importer widget from a chosen sheet to a saved avatar, with the Qt codec doing
 * the slicing and avatars held in memory. Tests find labels and buttons by their visible text,
 * much as a user would, and act on them with simulated input. Slicing finishes asynchronously, so
 * a test has to run the event loop until the importer's view stops reporting it. Saved ids and
 * cancellations are recorded by callbacks in the fixture.
 */
#include "support/memory_avatar_host.h"
#include "support/page_log_capture.h"
#include "support/widget_keyboard.h"
#include "ui/settings/sheets/qt_sheet_codec.h"
#include "ui/settings/view/photo_importer_view.h"
#include "ui/settings/view/qt_slicing.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace tiko::ui::settings_view {
namespace {

QString fixture(const char* name) {
    return QStringLiteral(TIKO_SHEET_FIXTURES "/") + QLatin1String(name);
}

// The importer over avatars kept in memory, slicing a committed avatar sheet for real.
class PhotoImporterWidget : public ::testing::Test {
protected:
    PhotoImporterWidget() {
        // The application has to exist before any widget is made, so this call comes ahead of the
        // importer, which is built here in the body and not as a member initializer.
        test::widgetTestApplication();
        importer = std::make_unique<PhotoImporterView>(
            PhotoImporterDeps{avatars, [](const std::string&) { return std::string("ma"); },
                              [this](const std::string& id) { saved.push_back(id); },
                              qtStartSlicing(log, codec)},
            [this] { ++cancelled; }, nullptr);
        importer->resize(800, 1400);
        importer->show();
        QApplication::processEvents();
    }

    QLabel* labelShowing(const QString& text) {
        // Hidden labels are skipped, so nullptr means that the text is not on screen, even if a
        // hidden label still holds it.
        for (QLabel* l : importer->findChildren<QLabel*>()) {
            if (l->isVisible() && l->text().contains(text)) {
                return l;
            }
        }
        return nullptr;
    }
    QPushButton* button(const QString& text) {
        for (QPushButton* b : importer->findChildren<QPushButton*>()) {
            if (b->isVisible() && b->text() == text) {
                return b;
            }
        }
        return nullptr;
    }
    int cellsShown() {
        int shown = 0;
        for (QLabel* l : importer->findChildren<QLabel*>()) {
            // A cell is recognised by having the "empty" property at all, whatever its value, so
            // blank cells are counted too.
            shown += l->isVisible() && l->property("empty").isValid() ? 1 : 0;
        }
        return shown;
    }

    test::PageLogCapture log;
    test::MemoryAvatarHost host;
    CharacterLoader loader{host, log};
    AvatarRegistry avatars{host, loader, log};
    std::shared_ptr<const sheets::SheetCodec> codec = std::make_shared<sheets::QtSheetCodec>();
    std::vector<std::string> saved;
    int cancelled = 0;
    // Declared last so that it is destroyed first, while the registry, log and codec it was given
    // still exist.
    std::unique_ptr<PhotoImporterView> importer;
};

TEST_F(PhotoImporterWidget, AChosenSheetIsCutIntoItsPosesAndSavedAsAnAvatar) {
    QPushButton* save = button(QStringLiteral("Save avatar"));
    ASSERT_NE(save, nullptr);
    // Saving with no name must bring up the message and leave the importer usable for the steps
    // below.
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_NE(labelShowing(QStringLiteral("Give your avatar a name.")), nullptr);

    auto* name = importer->findChild<QLineEdit*>();
    ASSERT_NE(name, nullptr);
    ASSERT_EQ(name->accessibleName(), QStringLiteral("Avatar name"));
    QTest::keyClicks(name, QStringLiteral("Ma"));

    importer->chooseFile(fixture("avatar-8x4-green.jpg"));
    EXPECT_NE(labelShowing(QStringLiteral("Working…")), nullptr);
    EXPECT_FALSE(save->isEnabled());
    // qWaitFor keeps processing events while it waits, which lets the finished sheet reach the
    // importer. A plain sleep on this thread would not do that.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !importer->importer().view().slicing; }, 30000));
    QApplication::processEvents();

    EXPECT_EQ(labelShowing(QStringLiteral("Working…")), nullptr);
    EXPECT_NE(button(QStringLiteral("Choose a different picture")), nullptr);
    QLabel* summary = labelShowing(QStringLiteral("poses found"));
    ASSERT_NE(summary, nullptr) << importer->importer().view().error.value_or("");
    EXPECT_TRUE(summary->text().endsWith(
        QStringLiteral(", background removed. Check the walk row lines up before saving.")))
        << summary->text().toStdString();
    // The sheet is 8 columns by 4 rows, so 32 cells are drawn.
    EXPECT_EQ(cellsShown(), 32);
    EXPECT_NE(labelShowing(QStringLiteral("walk-08")), nullptr);
    EXPECT_NE(labelShowing(QStringLiteral("Tolerance (72)")), nullptr);

    ASSERT_TRUE(save->isEnabled());
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(saved, (std::vector<std::string>{"user:ma"}));
    // The host stores the avatar under the bare directory "ma", while the callback gets the
    // registry id "user:ma".
    ASSERT_EQ(host.avatars.count("ma"), 1u);
    EXPECT_FALSE(host.images.at("ma").empty());
    EXPECT_EQ(host.images.at("ma").front().slot, "idle-01");
}

TEST_F(PhotoImporterWidget, AFileThatCannotBeUsedIsRefusedInTheImporter) {
    importer->chooseFile(fixture("no-such-sheet.png"));
    // A missing file gets the same message as an empty one, and it is there as soon as
    // chooseFile() returns, with no wait for slicing.
    EXPECT_NE(labelShowing(QStringLiteral("\"no-such-sheet.png\" is empty.")), nullptr);
    EXPECT_EQ(labelShowing(QStringLiteral("Working…")), nullptr);

    QTest::mouseClick(button(QStringLiteral("Cancel")), Qt::LeftButton);
    EXPECT_EQ(cancelled, 1);
}

} // namespace
} // namespace tiko::ui::settings_view
