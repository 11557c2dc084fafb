/*
 * Runs PosePackImporter with substitutes for its surroundings and checks what it shows and what it
 * installs. Choosing a file reaches the fixture's startSlicing, which parks the delivery callback;
 * a test then calls deliver with a made-up sheet, and install writes the complete poses into the
 * rig's host, where packs and images can be read back. The view is checked after each step.
 * Slicing must be delivered before install has an effect, and a second delivery needs a second
 * slicing. The file name rule for reference images is tested on its own, without the fixture.
 */
#include "avatars_rig.h"
#include "support/fake_sheet_codec.h"
#include "support/manual_timers.h"
#include "ui/settings/avatars/pose_pack_importer.h"
#include "ui/settings/avatars/reference_file_name.h"
#include "ui/settings/sheets/pose_pack_prompt.h"
#include "ui/shared/characters/pose_catalogue.h"

#include <set>

namespace tiko::test {
namespace {

using ui::sheets::PosePackLayout;
using ui::sheets::SlicedSheet;
using ui::sheets::SliceOptions;

// The cases also fix the order of the steps. In "a / b" the slash goes first and the two spaces
// left behind then become one hyphen; turning spaces into hyphens first would give "a--b". Tab and
// newline count as white space, so they end as a hyphen and are not dropped like other control
// characters. "nul.x" needs its underscore because the part before the first dot is a reserved
// Windows device name, while "con" becomes "con-reference" and is no longer one.
TEST(ReferenceFileName, IsTheNameLowerCasedAndCannotReachOutsideTheFolder) {
    struct Case {
        const char* name;
        const char* file;
    };
    const Case cases[] = {
        {"Tiko Tobble", "tiko-tobble-reference.png"},
        {"Mini  Me\t\nToo", "mini-me-too-reference.png"},
        {" Ma ", "-ma--reference.png"},
        {"ZOË Ünal", "zoë-ünal-reference.png"},
        {"a / b", "a-b-reference.png"},
        {"../../etc/passwd", "....etcpasswd-reference.png"},
        {"C:\\Windows\\win.ini", "cwindowswin.ini-reference.png"},
        {"bell\a\x01\x7f", "bell-reference.png"},
        {"what?<*>|\"", "what-reference.png"},
        {"nul.x", "_nul.x-reference.png"},
        {"COM1.cat", "_com1.cat-reference.png"},
        {"con", "con-reference.png"},
        {"", "avatar-reference.png"},
        {"///", "avatar-reference.png"},
        {"\xC3/", "\xEF\xBF\xBD-reference.png"}, // a broken sequence is no file name either
        {"ΣΟΦΙΑΣ", "σοφιας-reference.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(referenceFileName(c.name), c.file) << c.name;
    }
    // The suffix "-reference.png" takes 14 bytes, so an uncut name would give 314. Common file
    // systems allow 255 bytes for one name, hence the stem has to be shortened and not the suffix
    // alone counted.
    const std::string longName(300, 'x');
    EXPECT_LE(referenceFileName(longName).size(), 255u);
}

// A sheet as the slicer gives it: every cell filled but those named, each cell's data naming
// its index.
SlicedSheet sheetWithout(const std::set<int>& empty) {
    SlicedSheet sheet;
    for (int i = 0; i < 32; ++i) {
        // The text and the flag agree: an empty cell has no data and is marked empty. Filled cells
        // carry "cell0" to "cell31", so an installed image can be traced back to the cell it was
        // cut from.
        sheet.cells.push_back({i, empty.count(i) ? "" : "cell" + std::to_string(i),
                               ui::sheets::RgbaImage::transparent(1, 1), empty.count(i) > 0});
    }
    // The width turns up again as the frame width in the installed manifest, which one of the
    // tests searches for.
    sheet.cellWidth = 512;
    sheet.cellHeight = 500;
    return sheet;
}

struct PosePackImporterTest : ::testing::Test {
    // The codec only serves the real job that startSlicing has to return. Whatever that job
    // produces is thrown away, so this message does not reach the importer.
    PosePackImporterTest() { codec->decodeError = "not used"; }

    // Slicing waits until the test delivers its result.
    std::unique_ptr<ui::sheets::SlicingJob>
    startSlicing(std::string bytes, SliceOptions options,
                 ui::sheets::SlicingJob::Delivered delivered) {
        // The bytes are copied here because they are moved into the job further down; recording
        // them after that would store a moved-from string.
        slicedFiles.push_back(bytes);
        slicedWith.push_back(options);
        // Holds one callback at a time, so a new slicing replaces the one before and deliver
        // answers the newest.
        pending = std::move(delivered);
        // The importer takes ownership of this job. Both its poster and its delivery callback do
        // nothing, which leaves deliver as the one way a result gets through.
        return std::make_unique<ui::sheets::SlicingJob>(
            std::move(bytes), options, codec, rig.log, [](auto) {}, [](auto) {});
    }
    // Ends a slicing with the given sheet or failure. It asserts that one is waiting, but a failed
    // ASSERT leaves only this helper and not the calling test.
    void deliver(Result<SlicedSheet> sheet) {
        ASSERT_TRUE(pending);
        // The callback is taken out and the member cleared before the call, so a callback that
        // starts another slicing can set pending without it being wiped afterwards.
        auto delivered = std::move(pending);
        pending = nullptr;
        delivered(std::move(sheet));
    }

    // Builds an importer whose ports all lead back into the fixture. The lambdas capture this, and
    // the importers are locals of the test bodies, so they are gone before the fixture members
    // they refer to.
    std::unique_ptr<PosePackImporter> open(const std::string& avatarId, const std::string& name) {
        return std::make_unique<PosePackImporter>(PosePackImporterPorts{
            rig.registry, avatarId, name, [this] { ++posesChanged; },
            [this](std::string b, SliceOptions o, ui::sheets::SlicingJob::Delivered d) {
                return startSlicing(std::move(b), o, std::move(d));
            },
            [this](const std::string& text) {
                copied.push_back(text);
                // Read at the moment of the call, so a test can make the clipboard fail after the
                // importer has been opened. The same holds for referenceSaved below.
                return clipboard;
            },
            timers,
            [this](const std::string& file, const std::string& url) {
                references.emplace_back(file, url);
                return referenceSaved;
            }});
    }

    // A user avatar whose own manifest already has every pose of "everyday".
    void addRelaxedCat() {
        // Idle plus the eight poses of the pack make nine entries. With all eight already in the
        // manifest, "everyday" has nothing left to add.
        std::string animations;
        for (const char* pose :
             {"idle", "sit", "stretch", "yawn", "laugh", "cry", "angry", "shy", "thinking"}) {
            // The comma goes in front of each entry but the first, since a trailing one would make
            // the JSON invalid.
            animations += std::string(animations.empty() ? "" : ",") + "\"" + pose +
                          "\":{\"type\":\"png-sequence\",\"frames\":[\"" + pose +
                          ".png\"],\"fps\":1,\"loop\":true}";
        }
        const std::string manifest = "{\"schemaVersion\":2,\"id\":\"cat\",\"name\":\"Cat\","
                                     "\"version\":\"1\",\"frameSize\":{\"width\":64,\"height\":64},"
                                     "\"animations\":{" +
                                     animations + "}}";
        // The host files the avatar under its bare folder name, while the importer is opened with
        // the prefixed id "user:cat".
        rig.host.avatars["cat"] = {"cat", "/avatars/cat", manifest, "1"};
    }

    AvatarsRig rig;
    ui::ManualTimers timers;
    std::shared_ptr<FakeSheetCodec> codec = std::make_shared<FakeSheetCodec>();
    // Empty unless a slicing is waiting for its result.
    ui::sheets::SlicingJob::Delivered pending;
    std::vector<std::string> slicedFiles;
    std::vector<SliceOptions> slicedWith;
    int posesChanged = 0;
    std::vector<std::string> copied;
    // A default Status means success; tests assign a failure to see how it is reported.
    // referenceSaved works the same way.
    Status clipboard;
    std::vector<std::pair<std::string, std::string>> references;
    Status referenceSaved;
};

// Collects the pack captions in display order, so that one comparison covers which packs are
// offered, their order and their installed marks.
std::vector<std::string> packTexts(const PosePackImporterView& view) {
    std::vector<std::string> out;
    for (const PackChoice& p : view.packs) {
        out.push_back(p.text);
    }
    return out;
}

TEST_F(PosePackImporterTest, OffersThePacksThatAddPosesEverydayFirstAndMarksTheInstalledOnes) {
    const std::string me = rig.addStillAvatar("me", "Mini Me");
    auto importer = open(me, "Mini Me");
    const PosePackImporterView& view = importer->view();
    EXPECT_EQ(view.title, "Custom Poses for Mini Me");
    EXPECT_EQ(view.hint, "Add 8 animated poses (4 frames each) to Mini Me. The 12 default poses "
                         "always remain intact.");
    EXPECT_EQ(packTexts(view), (std::vector<std::string>{"Everyday & Relaxing", "Focus & Breaktime",
                                                         "Action & Expressive"}));
    // The first pack offered is chosen from the start, without a call to choosePack.
    EXPECT_EQ(view.packId, "everyday");
    EXPECT_FALSE(view.installed);
    EXPECT_FALSE(view.nothingToAdd);
    EXPECT_FALSE(view.packDescription.empty());
    ASSERT_EQ(view.poses.size(), 8u);
    // Labels in the pose list are the catalogue's with a colon added; the preview cards use them
    // without it.
    EXPECT_EQ(view.poses[0].label, "Sit:");
    EXPECT_EQ(view.poses[0].description, ui::findPose("sit")->description);
    EXPECT_EQ(view.poses[7].label, ui::findPose("thinking")->label + ":");

    // A pack installed under the avatar's folder name counts as well as under its full id.
    rig.host.posePacks.push_back({"me", "action", "/avatars/me/poses/action", "{}", "1"});
    // The view reference taken above belongs to the importer that is replaced here, so from now on
    // the view has to be fetched from the new one.
    importer = open(me, "Mini Me");
    // An installed pack keeps its place in the list; only its caption changes.
    EXPECT_EQ(importer->view().packs[2].text, "Action & Expressive (Installed)");
    importer->choosePack("action");
    EXPECT_TRUE(importer->view().installed);
    EXPECT_EQ(importer->view().poses[0].label, "Edge Peek:");
}

TEST_F(PosePackImporterTest, APackThatWouldAddNothingIsNotOfferedAndAnAvatarWithAllPosesIsToldSo) {
    addRelaxedCat();
    auto cat = open("user:cat", "Cat");
    EXPECT_EQ(packTexts(cat->view()),
              (std::vector<std::string>{"Focus & Breaktime", "Action & Expressive"}));
    EXPECT_EQ(cat->view().packId, "focus") << "the first pack that adds poses";
    // A pack that is not on offer cannot be chosen by its id either: the call is ignored and the
    // earlier choice stays.
    cat->choosePack("everyday");
    EXPECT_EQ(cat->view().packId, "focus");

    // The built-in avatar draws every catalogue pose itself.
    auto tobble = open("tobble", "Tiko Tobble");
    EXPECT_TRUE(tobble->view().packs.empty());
    EXPECT_EQ(tobble->view().nothingToAdd, "Tiko Tobble already has every pose of the three pose "
                                           "packs, so there is no pack to add.");
    EXPECT_TRUE(tobble->view().poses.empty());
    // With no pack chosen there is nothing to cut a sheet for, so the file is dropped before the
    // slicer is asked.
    tobble->chooseFile("sheet");
    EXPECT_TRUE(slicedFiles.empty());

    // One installed before stays removable.
    rig.host.posePacks.push_back({"tobble", "focus", "/avatar-poses/tobble/focus", "{}", "1"});
    tobble = open("tobble", "Tiko Tobble");
    EXPECT_EQ(packTexts(tobble->view()),
              (std::vector<std::string>{"Focus & Breaktime (Installed)"}));
    EXPECT_FALSE(tobble->view().nothingToAdd);
    // Once removed, the pack is again one that would add nothing. It therefore leaves the list,
    // and the importer returns to the message shown for an avatar with every pose.
    tobble->removePack();
    EXPECT_TRUE(rig.host.posePacks.empty());
    EXPECT_TRUE(tobble->view().packs.empty());
    EXPECT_TRUE(tobble->view().nothingToAdd);
    EXPECT_TRUE(tobble->view().poses.empty()) << "no pack stays chosen that cannot be offered";
    EXPECT_EQ(posesChanged, 1);
}

TEST_F(PosePackImporterTest, APoseWithAnEmptyFrameIsLeftOutAndTheRestInstallThenRemove) {
    const std::string me = rig.addStillAvatar("me", "Mini Me");
    auto importer = open(me, "Mini Me");
    importer->chooseFile("sheet bytes");
    ASSERT_EQ(slicedFiles, (std::vector<std::string>{"sheet bytes"}));
    // These are the defaults, with two poses side by side in each row. Pose p, counted from 0,
    // takes cells 4p to 4p+3.
    EXPECT_EQ(slicedWith[0].columns, 8);
    EXPECT_EQ(slicedWith[0].rows, 4);
    EXPECT_TRUE(importer->view().busy);
    importer->install();
    EXPECT_TRUE(rig.host.posePacks.empty()) << "nothing to install while slicing";

    // "stretch" is pose 2 of "everyday": row 1, columns 5 to 8; its third frame came out empty.
    deliver(sheetWithout({6}));
    const PosePackImporterView& view = importer->view();
    ASSERT_TRUE(view.sliced);
    ASSERT_EQ(view.preview.size(), 8u);
    EXPECT_EQ(view.preview[1].label, "Stretch");
    // The preview keeps the gap at its position, so the third frame shows as missing and cell 7
    // does not slide into its place.
    EXPECT_EQ(view.preview[1].cells, (std::array<std::optional<int>, 4>{4, 5, std::nullopt, 7}));

    importer->install();
    // The streamed part is evaluated only when the check fails, that is when there is an error to
    // dereference.
    EXPECT_FALSE(view.error) << *view.error;
    ASSERT_EQ(rig.host.posePacks.size(), 1u);
    EXPECT_EQ(rig.host.posePacks[0].avatarKey, me);
    EXPECT_EQ(rig.host.posePacks[0].packId, "everyday");
    const auto& images = rig.host.poseImages.at(me + "/everyday");
    // Seven complete poses of four frames give 28 images. The skipped pose leaves no gap, so image
    // 4 is the first frame of "yawn", taken from cell 8, and not cell 4 of "stretch".
    ASSERT_EQ(images.size(), 28u);
    EXPECT_EQ(images[0].slot, "sit-01");
    EXPECT_EQ(images[0].extension, "png");
    EXPECT_EQ(images[3].data, "cell3");
    EXPECT_EQ(images[4].slot, "yawn-01");
    EXPECT_EQ(images[4].data, "cell8");
    // The pose must be missing from the manifest as well as from the images, or the manifest would
    // name frames that were not installed.
    const std::string patch = rig.host.posePacks[0].manifest.get<std::string>();
    EXPECT_EQ(patch.find("\"stretch\""), std::string::npos);
    EXPECT_NE(patch.find("\"width\": 512"), std::string::npos);
    EXPECT_TRUE(rig.log.contains("Skipping incomplete pose \"stretch\" in pack \"everyday\""));
    // Installing reports the change once, and the removal further down brings the count to 2.
    EXPECT_EQ(posesChanged, 1);
    EXPECT_TRUE(view.installed);
    EXPECT_EQ(view.packs[0].text, "Everyday & Relaxing (Installed)");

    importer->removePack();
    EXPECT_TRUE(rig.host.posePacks.empty());
    EXPECT_FALSE(view.installed);
    EXPECT_EQ(view.packs[0].text, "Everyday & Relaxing");
    EXPECT_EQ(posesChanged, 2);
}

TEST_F(PosePackImporterTest, TheStackedLayoutSlicesFourByEightAndReadsOnePosePerRow) {
    auto importer = open(rig.addStillAvatar("me", "Me"), "Me");
    // The layout has to be set before the file is chosen, because it decides the grid passed to
    // the slicer and changing it later drops the sheet.
    importer->chooseLayout(PosePackLayout::Stacked);
    importer->chooseFile("sheet");
    EXPECT_EQ(slicedWith[0].columns, 4);
    EXPECT_EQ(slicedWith[0].rows, 8);
    deliver(sheetWithout({}));
    importer->install();
    const auto& images = rig.host.poseImages.at("user:me/everyday");
    ASSERT_EQ(images.size(), 32u);
    // Cells are numbered row by row, so with four columns cell 4 starts the second row. That is
    // again the first frame of pose 2, which is why the mapping 4p to 4p+3 holds for both layouts.
    EXPECT_EQ(images[4].slot, "stretch-01");
    EXPECT_EQ(images[4].data, "cell4");
    EXPECT_EQ(images[31].data, "cell31");
}

TEST_F(PosePackImporterTest, AnotherPackOrLayoutDropsTheSlicedSheet) {
    auto importer = open(rig.addStillAvatar("me", "Me"), "Me");
    // Slices a sheet, applies the change and tells whether anything of the sheet is left. A false
    // answer means that the view's flag, the sheet itself and the preview are all gone; a true one
    // needs just one of them.
    const auto slicedThen = [&](const std::function<void()>& change) {
        importer->chooseFile("sheet");
        deliver(sheetWithout({}));
        EXPECT_TRUE(importer->view().sliced);
        change();
        return importer->view().sliced || importer->sheet().has_value() ||
               !importer->view().preview.empty();
    };
    EXPECT_FALSE(slicedThen([&] { importer->choosePack("focus"); }));
    EXPECT_FALSE(slicedThen([&] { importer->chooseLayout(PosePackLayout::Stacked); }));
    // Relies on the first check having chosen "focus" already; run on its own, this call would be
    // a real change and drop the sheet.
    EXPECT_TRUE(slicedThen([&] { importer->choosePack("focus"); })) << "the same pack keeps it";
    // Notes go into the prompt and have no bearing on how the sheet is cut.
    EXPECT_TRUE(slicedThen([&] { importer->setNotes("hat"); }));
}

TEST_F(PosePackImporterTest, BackgroundOptionsApplyToTheNextSlicingButTheOptimisedEraseReslices) {
    auto importer = open(rig.addStillAvatar("me", "Me"), "Me");
    importer->chooseFile("sheet");
    deliver(sheetWithout({}));
    importer->setRemoveBackground(false);
    importer->setTolerance(100);
    // Still the one slicing from chooseFile: neither the switch nor the slider starts another.
    EXPECT_EQ(slicedFiles.size(), 1u);
    // Removal has to be on again, since optimising works only together with it.
    importer->setRemoveBackground(true);
    const int shownBefore = importer->view().sheetRevision;
    importer->setOptimize(true);
    ASSERT_EQ(slicedFiles.size(), 2u);
    EXPECT_TRUE(slicedWith[1].optimizeBackground);
    EXPECT_EQ(slicedWith[1].backgroundTolerance, 100.0);
    EXPECT_TRUE(importer->view().sliced) << "the sheet stays on show while it is cut again";
    // The revision moves when a new sheet arrives and not when slicing starts, so a reader can
    // tell from it whether the pictures have changed.
    EXPECT_EQ(importer->view().sheetRevision, shownBefore);
    deliver(sheetWithout({}));
    EXPECT_NE(importer->view().sheetRevision, shownBefore);
    // No file is passed in: the importer keeps the chosen bytes and cuts them again.
    importer->reapplyErase();
    ASSERT_EQ(slicedFiles.size(), 3u);
    EXPECT_EQ(slicedFiles[2], "sheet");

    deliver(Result<SlicedSheet>::failure("That file could not be read as an image."));
    EXPECT_EQ(importer->view().error, "That file could not be read as an image.");
    EXPECT_FALSE(importer->view().busy);
}

TEST_F(PosePackImporterTest, ASheetWithNoCompletePoseIsRefusedAndAHostFailureShows) {
    auto importer = open(rig.addStillAvatar("me", "Me"), "Me");
    importer->chooseFile("sheet");
    // One frame missing from every pose.
    deliver(sheetWithout({0, 4, 8, 12, 16, 20, 24, 28}));
    // There are still 24 filled cells, but each pose lacks its first frame. An incomplete pose is
    // never installed, so nothing remains and the host is not called.
    importer->install();
    EXPECT_EQ(importer->view().error,
              "None of the 8 poses has all four of its frames on that sheet, so there is nothing "
              "to install. Check the grid layout, or choose another picture.");
    EXPECT_TRUE(rig.host.posePacks.empty());

    importer->chooseFile("another");
    deliver(sheetWithout({}));
    // Set after the slicing, so that the failure comes from installing.
    rig.host.failure = "Could not install pose pack: disk full";
    importer->install();
    EXPECT_EQ(importer->view().error, "Could not install pose pack: disk full");
    EXPECT_TRUE(importer->view().sliced) << "the importer keeps its inputs";
    EXPECT_FALSE(importer->view().busy);
    // Neither the refused sheet nor the failed install may announce new poses.
    EXPECT_EQ(posesChanged, 0);
}

TEST_F(PosePackImporterTest, ThePromptIsCopiedForTwoSecondsOrShownWhenTheClipboardFails) {
    auto importer = open(rig.addStillAvatar("me", "Me"), "Mini Me");
    importer->setNotes("wearing blue hoodie");
    const std::string prompt =
        ui::sheets::buildPosePackPrompt("everyday", "Mini Me", "wearing blue hoodie").value();
    EXPECT_EQ(importer->view().prompt, prompt);

    importer->copyPrompt();
    EXPECT_EQ(copied, (std::vector<std::string>{prompt}));
    EXPECT_TRUE(importer->view().copied);
    // The first copy at 0 would expire at 2000. Copying again at 1000 moves the end to 3000, so
    // the mark must survive 2999; an old timer left running would clear it too early.
    timers.advanceTo(1000);
    importer->copyPrompt(); // starts the two seconds again
    timers.advanceTo(2999);
    EXPECT_TRUE(importer->view().copied);
    timers.advanceTo(3000);
    EXPECT_FALSE(importer->view().copied);

    clipboard = Status::failure("no display");
    importer->copyPrompt();
    EXPECT_FALSE(importer->view().copied);
    // A failed copy opens the prompt by itself, so the toggle below closes it.
    EXPECT_TRUE(importer->view().promptShown);
    EXPECT_EQ(importer->view().error,
              "Could not reach clipboard — the prompt is shown below to copy manually.");
    importer->togglePrompt();
    EXPECT_FALSE(importer->view().promptShown);

    importer->copyPrompt();
    importer.reset();
    EXPECT_EQ(timers.pending(), 0u) << "a closed importer leaves no timer behind";
}

TEST_F(PosePackImporterTest, TheReferenceImageIsTheThumbnailUnderTheAvatarsName) {
    addRelaxedCat();
    auto importer = open("user:cat", "Cat");
    // The cat's manifest names no thumbnail, so the export stops with a message before the save
    // port is called.
    importer->downloadReferenceImage();
    EXPECT_EQ(importer->view().error, "No thumbnail image available for this character to export.");
    EXPECT_TRUE(references.empty());

    rig.host.posePacks.push_back({"tobble", "focus", "/avatar-poses/tobble/focus", "{}", "1"});
    importer = open("tobble", "Tiko Tobble");
    importer->downloadReferenceImage();
    ASSERT_EQ(references.size(), 1u);
    // The file name comes from the display name through referenceFileName; the second value is the
    // address the picture is read from.
    EXPECT_EQ(references[0].first, "tiko-tobble-reference.png");
    EXPECT_NE(references[0].second.find("thumbnail.png"), std::string::npos);
    EXPECT_FALSE(importer->view().error);

    referenceSaved = Status::failure("Permission denied");
    importer->downloadReferenceImage();
    EXPECT_EQ(importer->view().error, "Could not download reference image: Permission denied");
}

TEST_F(PosePackImporterTest, PreviewCardsPlayEachPoseAtItsOwnFrameRate) {
    auto importer = open(rig.addStillAvatar("me", "Me"), "Me");
    importer->choosePack("action");
    importer->chooseFile("sheet");
    deliver(sheetWithout({}));
    const auto& preview = importer->view().preview;
    ASSERT_EQ(preview.size(), 8u);
    struct Card {
        std::size_t pose;
        const char* label;
        const char* motion;
        int periodMs;
    };
    // The period is 1000 ms divided by the frame rate and rounded: 4 frames a second give 250, 5
    // give 200, and 6 give 166.7, shown as 167.
    for (const Card& c :
         {Card{0, "Edge Peek", "edge-peek", 250}, Card{1, "Edge Climb", "edge-climb", 200},
          Card{5, "Panic Dash", "roam-dash", 167}}) {
        EXPECT_EQ(preview[c.pose].label, c.label);
        EXPECT_EQ(preview[c.pose].motionKind, c.motion) << c.label;
        EXPECT_EQ(preview[c.pose].framePeriodMs, c.periodMs) << c.label;
    }
    // A rate of 0 is raised to 1, which also avoids dividing by zero.
    EXPECT_EQ(previewFramePeriodMs(0), 1000) << "at least one frame a second";
}

} // namespace
} // namespace tiko::test
