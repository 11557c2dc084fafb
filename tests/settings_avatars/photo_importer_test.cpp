/*
 * Tests the photo importer's logic without widgets: the fields and the prompt, copying, slicing,
 * the erase options and saving. The slicing rig records each job's bytes and options and holds
 * back its result until a test runs the page's next task, so the state during slicing can be
 * checked at leisure. Manual timers do the same for the notice after copying. Saving goes through
 * the registry into the memory host, where the stored images are read back. The clipboard and the
 * host can both be told to fail.
 */
#include "avatars_rig.h"
#include "slicing_rig.h"
#include "support/manual_timers.h"
#include "ui/settings/avatars/photo_importer.h"
#include "ui/settings/sheets/avatar_sheet_prompt.h"

namespace tiko::test {
namespace {

// The end of each summary line the tests expect, kept apart because the text before it varies.
const char* const kCheck = ". Check the walk row lines up before saving.";

struct PhotoImporterTest : ::testing::Test {
    // Slices the chosen file and hands the result back, as the page's thread would.
    void chooseAndSlice(const std::string& bytes = "sheet-bytes") {
        importer.chooseFile(bytes);
        ASSERT_TRUE(importer.view().slicing);
        // Runs the task that delivers the sheet. Until it runs the importer goes on reporting that
        // it is slicing.
        ASSERT_TRUE(slicing.page.runNext());
        ASSERT_FALSE(importer.view().slicing);
    }
    // The cell size comes from the sheet, so expected texts follow the rig's picture. There must
    // be a sheet before this is called.
    std::string sizeText() const {
        return std::to_string(importer.sheet()->cellWidth) + "×" +
               std::to_string(importer.sheet()->cellHeight);
    }

    AvatarsRig rig;
    SlicingRig slicing;
    ui::ManualTimers timers;
    std::vector<std::string> copiedTexts;
    // When set, copying fails with this message and nothing is added to copiedTexts.
    std::optional<std::string> clipboardFailure;
    std::vector<std::string> namesAsked;
    std::vector<std::string> saved;
    // Built last, since it takes the registry, the slicing starter and the timers declared above.
    PhotoImporter importer{{rig.registry,
                            [this](const std::string& name) {
                                // Records the name as the importer passes it, so tests can see
                                // both whether it was asked for and in what form. The directory is
                                // "ma" for any name.
                                namesAsked.push_back(name);
                                return std::string("ma");
                            },
                            [this](const std::string& id) { saved.push_back(id); },
                            slicing.starter(),
                            [this](const std::string& text) {
                                if (clipboardFailure) {
                                    return Status::failure(*clipboardFailure);
                                }
                                copiedTexts.push_back(text);
                                return Status{};
                            },
                            timers}};
};

TEST_F(PhotoImporterTest, ThePromptFollowsTheFieldsAndIsCopiedWithAShortNotice) {
    EXPECT_EQ(importer.view().prompt, ui::sheets::buildPhotoPrompt("", ""));
    importer.setName("Ma");
    importer.setNotes("wearing a white saree");
    EXPECT_EQ(importer.view().prompt, ui::sheets::buildPhotoPrompt("Ma", "wearing a white saree"));

    importer.copyPrompt();
    EXPECT_EQ(copiedTexts, (std::vector<std::string>{importer.view().prompt}));
    EXPECT_TRUE(importer.view().copied);
    timers.advanceTo(1500);
    importer.copyPrompt(); // a second copy shows the notice for the full time again
    // The second copy was at 1500, so 3400 is 1900 after it and the notice still shows. At 3500
    // the full 2000 have passed and it goes. Counted from the first copy it would have ended by
    // 2000.
    timers.advanceTo(3400);
    EXPECT_TRUE(importer.view().copied);
    timers.advanceTo(3500);
    EXPECT_FALSE(importer.view().copied);
    EXPECT_FALSE(importer.view().promptShown);
}

TEST_F(PhotoImporterTest, AClipboardThatCannotBeReachedShowsThePromptToCopyByHand) {
    clipboardFailure = "no clipboard";
    importer.copyPrompt();
    EXPECT_TRUE(importer.view().promptShown);
    EXPECT_FALSE(importer.view().copied);
    EXPECT_EQ(importer.view().error,
              "Could not reach the clipboard — the prompt is shown below to copy by hand.");
    // No notice was shown, so no timer may be left to take one down.
    EXPECT_EQ(timers.pending(), 0u);

    clipboardFailure.reset();
    importer.copyPrompt();
    // A copy that works clears the old error but leaves the prompt open, which is why the first
    // toggle below closes it.
    EXPECT_FALSE(importer.view().error);
    importer.togglePrompt();
    EXPECT_FALSE(importer.view().promptShown);
    importer.togglePrompt();
    EXPECT_TRUE(importer.view().promptShown);
}

TEST_F(PhotoImporterTest, AChosenFileIsSlicedAtOnceAndListedCellByCell) {
    // The numbers are the cells left blank, counted from 0 along the rows.
    slicing.codec->picture = figureSheet({9, 31});
    EXPECT_EQ(importer.view().chooseText, "Choose the picture");
    importer.chooseFile("sheet-bytes");
    EXPECT_TRUE(importer.view().slicing);
    EXPECT_TRUE(importer.view().busy);
    EXPECT_FALSE(importer.view().sliced);
    ASSERT_EQ(slicing.started.size(), 1u);
    // Refers into the list of started jobs, so it must not be used once another job has been
    // added.
    const ui::sheets::SliceOptions& options = slicing.started[0].options;
    EXPECT_EQ(options.columns, 8);
    EXPECT_EQ(options.rows, 4);
    EXPECT_TRUE(options.removeBackground);
    EXPECT_FALSE(options.optimizeBackground);
    EXPECT_EQ(options.backgroundTolerance, 72);

    ASSERT_TRUE(slicing.page.runNext());
    const PhotoImporterView& view = importer.view();
    EXPECT_FALSE(view.busy);
    EXPECT_TRUE(view.sliced);
    EXPECT_EQ(view.chooseText, "Choose a different picture");
    // Two of the 32 cells are blank, so 30 are reported as found.
    EXPECT_EQ(view.summary,
              "30 of 32 poses found, " + sizeText() + " each, background removed" + kCheck);
    ASSERT_EQ(view.cells.size(), 32u);
    EXPECT_EQ(view.cells[0].slot, "idle-01");
    // With 8 columns, cell 9 is row 1, column 1, the second cell of the walk row. Blank cells stay
    // in the list with their slot and are flagged.
    EXPECT_EQ(view.cells[9].slot, "walk-02");
    EXPECT_TRUE(view.cells[9].empty);
    // Cell 24 is 3 × 8, the first cell of the last row.
    EXPECT_EQ(view.cells[24].slot, "jump");
    EXPECT_FALSE(view.cells[24].empty);
    EXPECT_EQ(view.cells[31].slot, "sleep");
    EXPECT_TRUE(view.cells[31].empty);
    // Copied as a number because the view changes with the next slicing.
    const int revision = view.sheetRevision;

    chooseAndSlice("other-bytes");
    EXPECT_GT(importer.view().sheetRevision, revision) << "new previews to draw";
    EXPECT_EQ(slicing.started.back().bytes, "other-bytes");
}

TEST_F(PhotoImporterTest, TheBackgroundSwitchWaitsForTheNextSlicing) {
    chooseAndSlice();
    importer.setRemoveBackground(false);
    EXPECT_FALSE(importer.view().removeBackground);
    // Switching removal off starts no job. The new setting goes out with the next file chosen.
    EXPECT_EQ(slicing.started.size(), 1u) << "the sheet already cut stays";
    EXPECT_FALSE(importer.view().erase.tuningEnabled());

    // Ignored while removal is off: the option stays false and no job starts.
    importer.setOptimize(true);
    EXPECT_FALSE(importer.view().erase.optimize()) << "not while removal is off";
    EXPECT_EQ(slicing.started.size(), 1u);

    chooseAndSlice();
    EXPECT_FALSE(slicing.started.back().options.removeBackground);
    // Without removal the summary drops its "background removed" part.
    EXPECT_EQ(importer.view().summary, "32 of 32 poses found, " + sizeText() + " each" + kCheck);
}

TEST_F(PhotoImporterTest, EraseOptionsReSliceTheKeptFileExceptTheTolerance) {
    chooseAndSlice("the-file");
    importer.setTolerance(80);
    EXPECT_EQ(importer.view().erase.tolerance(), 80);
    EXPECT_EQ(slicing.started.size(), 1u) << "moving the slider does not slice";

    importer.setOptimize(true);
    ASSERT_EQ(slicing.started.size(), 2u);
    EXPECT_EQ(slicing.started[1].bytes, "the-file");
    EXPECT_TRUE(slicing.started[1].options.optimizeBackground);
    // Turning optimize on sends 96, not the 80 set just before. A tolerance set after that goes
    // out as given, as the 120 below shows.
    EXPECT_EQ(slicing.started[1].options.backgroundTolerance, 96);
    EXPECT_TRUE(importer.view().slicing);
    EXPECT_TRUE(importer.view().sliced) << "the sheet before shows until the new one is cut";
    // Delivers the second sheet, so the next request starts from an idle importer.
    ASSERT_TRUE(slicing.page.runNext());

    importer.setTolerance(120);
    // The slider alone starts nothing, so this call is what slices the kept file with the new
    // tolerance.
    importer.reapplyErase();
    ASSERT_EQ(slicing.started.size(), 3u);
    EXPECT_EQ(slicing.started[2].bytes, "the-file");
    EXPECT_EQ(slicing.started[2].options.backgroundTolerance, 120);
    ASSERT_TRUE(slicing.page.runNext());
    EXPECT_FALSE(importer.view().slicing);
}

TEST_F(PhotoImporterTest, SavingChecksTheNameThenTheSheetAndSendsNothingBefore) {
    importer.save();
    EXPECT_EQ(importer.view().error, "Give your avatar a name.");
    // A name made of spaces counts as no name.
    importer.setName("  ");
    importer.save();
    EXPECT_EQ(importer.view().error, "Give your avatar a name.");
    importer.setName("Ma");
    importer.save();
    EXPECT_EQ(importer.view().error, "Choose the picture the model gave you back.");

    importer.chooseFile("sheet-bytes");
    importer.save(); // still slicing: there is nothing to save yet
    EXPECT_TRUE(rig.host.avatars.empty());
    EXPECT_TRUE(saved.empty());
    // The name is not turned into a directory until there is a sheet to save.
    EXPECT_TRUE(namesAsked.empty());
    ASSERT_TRUE(slicing.page.runNext());
}

TEST_F(PhotoImporterTest, TheSavedAvatarHoldsEveryFoundCellUnderItsSlot) {
    // Blank cells are left out when saving, so later images move up in the stored list compared
    // with their cells on the sheet.
    slicing.codec->picture = figureSheet({10, 27});
    importer.setName("  Ma ");
    chooseAndSlice();
    importer.save();
    EXPECT_FALSE(importer.view().error);
    // The spaces around the name are gone before it is used.
    EXPECT_EQ(namesAsked, (std::vector<std::string>{"Ma"}));
    EXPECT_EQ(saved, (std::vector<std::string>{"user:ma"}));

    const auto& images = rig.host.images.at("ma");
    ASSERT_EQ(images.size(), 30u);
    // The rig's codec is expected to give a cell's width and height as its data, which shows that
    // the image is a single cell and not the whole sheet.
    const std::string cellData = std::to_string(importer.sheet()->cellWidth) + "x" +
                                 std::to_string(importer.sheet()->cellHeight);
    EXPECT_EQ(images[0].slot, "idle-01");
    EXPECT_EQ(images[0].extension, "png");
    EXPECT_EQ(images[0].data, cellData) << "the cell's own PNG";
    EXPECT_EQ(images[9].slot, "walk-02");
    // Cell 10 is skipped, so image 10 comes from cell 11. From there on the shift is one, which
    // puts jump, cell 24, at 23.
    EXPECT_EQ(images[10].slot, "walk-04") << "walk-03 came out empty";
    EXPECT_EQ(images[23].slot, "jump");
    EXPECT_EQ(images[25].slot, "land");
    // Cell 27 is missing as well, so the shift is now two: image 26 comes from cell 28, and the
    // last, 29, from cell 31.
    EXPECT_EQ(images[26].slot, "surprised") << "happy came out empty";
    EXPECT_EQ(images[29].slot, "sleep");
    const std::string manifest = rig.host.avatars.at("ma").manifest;
    EXPECT_NE(manifest.find("\"Ma\""), std::string::npos);
}

TEST_F(PhotoImporterTest, FailuresShowInTheImporterAndKeepTheInputs) {
    // A blank first row: no standing pose.
    slicing.codec->picture = figureSheet({0, 1, 2, 3, 4, 5, 6, 7});
    importer.setName("Ma");
    chooseAndSlice();
    importer.save();
    // Slicing itself succeeded, so this is noticed when saving, before anything reaches the host.
    EXPECT_EQ(importer.view().error, "The first row of that sheet came out blank, so there is no "
                                     "standing pose to build on.");
    EXPECT_TRUE(rig.host.avatars.empty());

    // The host refuses.
    slicing.codec->picture = figureSheet();
    chooseAndSlice();
    EXPECT_FALSE(importer.view().error) << "a new sheet clears the old message";
    // After a refusal the importer must be idle again with the name and the sheet kept, so the
    // user can retry.
    rig.host.failure = "disk full";
    importer.save();
    EXPECT_EQ(importer.view().error, "disk full");
    EXPECT_FALSE(importer.view().saving);
    EXPECT_FALSE(importer.view().busy);
    EXPECT_TRUE(saved.empty());
    EXPECT_EQ(importer.view().name, "Ma");
    EXPECT_TRUE(importer.view().sliced);

    // A file that is no picture.
    slicing.codec->decodeError = "not an image";
    chooseAndSlice();
    ASSERT_TRUE(importer.view().error);
    // Looks for the decoder's reason inside the message, leaving the words around it open.
    EXPECT_NE(importer.view().error->find("not an image"), std::string::npos);
    EXPECT_FALSE(importer.view().sliced);

    // For a file that failed before its bytes could be handed over: the message is shown as given,
    // and the name stays.
    importer.chooseFailed("\"huge.png\" is larger than 64 MB.");
    EXPECT_EQ(importer.view().error, "\"huge.png\" is larger than 64 MB.");
    EXPECT_EQ(importer.view().name, "Ma");
}

} // namespace
} // namespace tiko::test
