/*
 * Exercises the pose pack importer widget: choosing a pack, copying its prompt, saving a reference
 * image, slicing a sheet, and installing and removing the result. Each test first prepares the
 * avatars in the memory host and then calls open(), because the widget is built for one avatar.
 * Slicing jobs hand their results over through the application's event queue, so tests wait with
 * qWaitFor for the screen to change. Widgets are looked up by accessible name or text, and the
 * effects are read back from the host and from the fixture's counters.
 */
#include "support/memory_avatar_host.h"
#include "support/page_log_capture.h"
#include "support/scratch_dir.h"
#include "support/widget_keyboard.h"
#include "ui/settings/sheets/qt_sheet_codec.h"
#include "ui/settings/sheets/slicing_job.h"
#include "ui/settings/view/pose_pack_importer_view.h"
#include "ui/settings/view/pose_preview_card.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace tiko::ui::settings_view {
namespace {

// The importer over avatars kept in memory, slicing the committed test sheets for real.
class PosePackImporterWidget : public ::testing::Test {
protected:
    // No importer exists yet after this. A test must call open() before it uses the helpers, which
    // dereference it.
    PosePackImporterWidget() { test::widgetTestApplication(); }

    // Set up the avatar or its packs in the host before calling this, so that they are there when
    // the widget is built.
    void open(const std::string& avatarId, const std::string& name) {
        importer = std::make_unique<PosePackImporterView>(
            PosePackImporterDeps{avatars, avatarId, name, [this] { ++posesChanged; },
                                 [this](std::string bytes, sheets::SliceOptions options,
                                        sheets::SlicingJob::Delivered delivered) {
                                     // The job shares the fixture's codec and refers to its log,
                                     // so both have to outlive the importer that holds the job.
                                     return std::make_unique<sheets::SlicingJob>(
                                         std::move(bytes), options, codec, log,
                                         [](sheets::SlicingJob::Task task) {
                                             // The queued connection makes the task run later from
                                             // the application's event loop, on the application's
                                             // thread, where widgets may be touched. Nothing
                                             // arrives until a test processes events.
                                             QMetaObject::invokeMethod(qApp, std::move(task),
                                                                       Qt::QueuedConnection);
                                         },
                                         std::move(delivered));
                                 },
                                 AssetScope(),
                                 [this](const QString& offered) {
                                     // Stands in for the save dialog: it records the file name the
                                     // widget suggests, then answers with a fixed path in the
                                     // scratch directory.
                                     offeredNames.push_back(offered);
                                     return QString::fromStdString((dir / "saved.png").string());
                                 }},
            [this] { ++cancelled; }, nullptr);
        importer->resize(700, 1400);
        importer->show();
        QApplication::processEvents();
    }

    template <typename Widget>
    Widget* named(const QString& text) {
        // Returns the first visible match, or nullptr. Widgets of the right type that are hidden
        // do not count, so a nullptr check also covers controls that exist but are not shown.
        for (Widget* w : importer->findChildren<Widget*>()) {
            bool matches = w->accessibleName() == text;
            // Some widget types, such as QComboBox and QPlainTextEdit, have no text() method. For
            // those the check is compiled out and the accessible name alone decides.
            if constexpr (requires { w->text(); }) {
                matches = matches || w->text() == text;
            }
            if (w->isVisible() && matches) {
                return w;
            }
        }
        return nullptr;
    }
    void click(const QString& button) {
        QPushButton* b = named<QPushButton>(button);
        // A failed ASSERT leaves this helper but not the test that called it, so the test carries
        // on after a missing button.
        ASSERT_NE(b, nullptr) << button.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
        // Lets the widget finish any queued updates, so the caller sees the screen as it is after
        // the click.
        QApplication::processEvents();
    }
    QString errorShown() {
        // Errors are labels whose "role" property is "error". An empty or hidden one counts as no
        // error, giving an empty string.
        for (QLabel* l : importer->findChildren<QLabel*>()) {
            if (l->isVisible() && l->property("role") == "error" && !l->text().isEmpty()) {
                return l->text();
            }
        }
        return {};
    }

    test::ScratchDir dir;
    test::PageLogCapture log;
    test::MemoryAvatarHost host;
    CharacterLoader loader{host, log};
    AvatarRegistry avatars{host, loader, log};
    std::shared_ptr<const sheets::SheetCodec> codec = std::make_shared<sheets::QtSheetCodec>();
    int posesChanged = 0;
    int cancelled = 0;
    std::vector<QString> offeredNames;
    // Comes last so that it goes first on destruction: its callbacks and jobs use the members
    // above.
    std::unique_ptr<PosePackImporterView> importer;
};

TEST_F(PosePackImporterWidget, ASlicedSheetPlaysItsPosesAndInstallsThenTheDrawnPackIsRemoved) {
    // The avatar has a single idle image, so the packs' poses are still there to be added.
    ASSERT_TRUE(avatars.saveStillAvatar("me", "Mini Me", {{"idle", "png", "aWRsZQ=="}}).ok());
    open("user:me", "Mini Me");
    EXPECT_NE(named<QLabel>("Custom Poses for Mini Me"), nullptr);
    EXPECT_NE(named<QLabel>("Not Installed"), nullptr);
    EXPECT_EQ(named<QPushButton>("Install 8 poses"), nullptr) << "nothing sliced yet";
    EXPECT_NE(named<QLabel>("Sit:"), nullptr);

    importer->chooseFile(QStringLiteral(TIKO_SHEET_FIXTURES "/poses-everyday-8x4-green.png"));
    // The install button doubles as the sign that slicing is done, since it was absent before. If
    // it never appears, the error on screen is printed with the failure.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return named<QPushButton>("Install 8 poses") != nullptr; }, 10000))
        << errorShown().toStdString();
    EXPECT_NE(named<QPushButton>("Choose a different picture"), nullptr);
    const auto cards = importer->previewCards();
    ASSERT_EQ(cards.size(), 8u);
    EXPECT_EQ(cards[0]->accessibleName(), "Sit");
    // A card starts at frame 0, so any other number shows that its animation timer is running.
    EXPECT_TRUE(QTest::qWaitFor([&] { return cards[0]->frameShown() != 0; }, 2000))
        << "the card plays its frames";

    click("Install 8 poses");
    ASSERT_EQ(host.posePacks.size(), 1u) << errorShown().toStdString();
    // The pack's images are kept under avatar id and pack id together. The 8 by 4 sheet gives 8
    // poses of 4 frames each, 32 images.
    EXPECT_EQ(host.poseImages.at("user:me/everyday").size(), 32u);
    EXPECT_EQ(posesChanged, 1);
    EXPECT_NE(named<QLabel>("Pack Installed"), nullptr);
    EXPECT_EQ(named<QComboBox>("Choose Pose Pack")->currentText(),
              "Everyday & Relaxing (Installed)");

    click("Remove pack");
    EXPECT_TRUE(host.posePacks.empty());
    // Removing a pack counts as a change of poses just as installing does, so the counter goes
    // from 1 to 2.
    EXPECT_EQ(posesChanged, 2);
    EXPECT_EQ(named<QPushButton>("Remove pack"), nullptr);
    click("Cancel");
    EXPECT_EQ(cancelled, 1);
}

TEST_F(PosePackImporterWidget, ThePromptIsCopiedAndShownAndTheReferenceImageSavedWhole) {
    // Puts a pack row straight into the host. Without it this avatar would have nothing to add, as
    // the next test shows, and there would be no pack chooser or prompt.
    host.posePacks.push_back({"tobble", "focus", "/avatar-poses/tobble/focus", "{}", "1"});
    open("tobble", "Tiko Tobble");
    EXPECT_EQ(importer->firstField(), named<QComboBox>("Choose Pose Pack"));
    // Cleared first so that text left by something else cannot pass for the copied prompt.
    QApplication::clipboard()->clear();
    click("Copy prompt");
    EXPECT_NE(named<QPushButton>("Copied prompt"), nullptr);
    const QString prompt = QApplication::clipboard()->text();
    EXPECT_TRUE(prompt.contains("Tiko Tobble"));
    // Copying leaves the prompt folded away. It opens on its own button, and must then show the
    // same text that went to the clipboard.
    EXPECT_EQ(named<QPlainTextEdit>("Prompt"), nullptr);
    click("Show prompt");
    ASSERT_NE(named<QPlainTextEdit>("Prompt"), nullptr);
    EXPECT_EQ(named<QPlainTextEdit>("Prompt")->toPlainText(), prompt);
    EXPECT_NE(named<QPushButton>("Hide prompt"), nullptr);

    click("Download reference image");
    EXPECT_EQ(errorShown(), "");
    EXPECT_EQ(offeredNames, std::vector<QString>{"tiko-tobble-reference.png"});
    QFile saved(QString::fromStdString((dir / "saved.png").string()));
    QFile thumbnail(QStringLiteral(":/characters/tobble/thumbnail.png"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    ASSERT_TRUE(thumbnail.open(QIODevice::ReadOnly));
    // The saved file must equal the built-in thumbnail byte for byte, so decoding and encoding it
    // again on the way would fail here.
    EXPECT_EQ(saved.readAll(), thumbnail.readAll());
}

TEST_F(PosePackImporterWidget, AnAvatarWithEveryPoseIsToldSoAndOnlyCancelIsLeft) {
    open("tobble", "Tiko Tobble");
    EXPECT_NE(named<QLabel>("Tiko Tobble already has every pose of the three pose packs, so "
                            "there is no pack to add."),
              nullptr);
    EXPECT_EQ(named<QComboBox>("Choose Pose Pack"), nullptr);
    EXPECT_EQ(named<QPushButton>("Copy prompt"), nullptr);
    EXPECT_EQ(named<QPushButton>("Choose sprite sheet image"), nullptr);
    // With no chooser on the page, the first field to take the focus falls back to the Cancel
    // button.
    EXPECT_EQ(importer->firstField(), named<QPushButton>("Cancel"));
}

TEST_F(PosePackImporterWidget, AFileThatCannotBeSlicedIsToldInTheImporter) {
    ASSERT_TRUE(avatars.saveStillAvatar("me", "Me", {{"idle", "png", "aWRsZQ=="}}).ok());
    open("user:me", "Me");
    const QString empty = QString::fromStdString((dir / "empty.png").string());
    // Opening for writing creates the file, and the temporary closes it at the end of the
    // statement, leaving zero bytes.
    QFile(empty).open(QIODevice::WriteOnly);
    importer->chooseFile(empty);
    // An empty file is turned down at once, so there is no wait here.
    EXPECT_EQ(errorShown(), "\"empty.png\" is empty.");

    const QString text = QString::fromStdString((dir / "notes.png").string());
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    // Closing flushes the text to disk, so the importer reads the whole content.
    file.close();
    importer->chooseFile(text);
    // This depends on chooseFile() having cleared the message about the empty file. A leftover
    // message would end the wait immediately and fail the next check.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !errorShown().isEmpty(); }, 10000));
    EXPECT_TRUE(errorShown().startsWith("That file could not be read as an image."))
        << errorShown().toStdString();
    EXPECT_EQ(named<QPushButton>("Install 8 poses"), nullptr);
}

} // namespace
} // namespace tiko::ui::settings_view
