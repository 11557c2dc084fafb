/*
 * Checks how a user avatar is made from still pictures, from the test of a picked file to the
 * saved pack. The importer collects a name and one picture per slot, and save checks these before
 * asking for a folder name and passing the pack to the rig's host. The saved callback runs only on
 * success. Errors appear in the view, with the inputs kept so that saving can be tried again.
 */
#include "avatars_rig.h"

namespace tiko::test {
namespace {

TEST(StillPictures, AFileIsCheckedByItsSizeAndNameBeforeItIsRead) {
    struct Case {
        const char* name;
        std::uint64_t size;
        const char* result; // the extension, or the message
    };
    // The extension is matched without regard to case and returned in one fixed form, so "ME.JPEG"
    // gives "jpg". The limit itself still passes. A bare "png" has no dot and so no extension.
    const Case cases[] = {
        {"me.png", 10, "png"},
        {"ME.JPEG", 10, "jpg"},
        {"wave.webp", kStillFileLimit, "webp"},
        {"big.png", kStillFileLimit + 1, "\"big.png\" is larger than 8 MB."},
        {"none.png", 0, "\"none.png\" is empty."},
        {"pic.bmp", 10, "\"pic.bmp\" is not a PNG, GIF, WebP or JPEG."},
        {"png", 10, "\"png\" is not a PNG, GIF, WebP or JPEG."},
    };
    for (const Case& c : cases) {
        // The value and the error are both text, so one expected column serves for either outcome.
        const auto checked = stillFileExtension(c.name, c.size);
        EXPECT_EQ(checked.ok() ? checked.value() : checked.error(), c.result) << c.name;
    }
}

struct StillImporterTest : ::testing::Test {
    AvatarsRig rig;
    std::vector<std::string> namesAsked;
    std::vector<std::string> saved;
    // Comes after the vectors its callbacks fill. The naming callback answers "mini-me" whatever
    // it is asked, so the ids in the tests do not depend on how a folder name is derived.
    StillImporter importer{{rig.registry,
                            [this](const std::string& name) {
                                namesAsked.push_back(name);
                                return std::string("mini-me");
                            },
                            [this](const std::string& id) { saved.push_back(id); }}};
};

TEST_F(StillImporterTest, SavingNeedsANameAndANormalPictureInThatOrder) {
    importer.choose({"happy", "png", "aGFwcHk=", "happy.png"});
    importer.save();
    // The name and the normal picture are both missing at this point, and the name is the one
    // reported first. A name of spaces alone counts as missing too.
    EXPECT_EQ(importer.view().error, "Give your avatar a name.");
    importer.setName("   ");
    importer.save();
    EXPECT_EQ(importer.view().error, "Give your avatar a name.");
    importer.setName("Mini Me");
    importer.save();
    EXPECT_EQ(importer.view().error,
              "A “Normal” image is required — it is what stands on the desktop.");
    EXPECT_TRUE(saved.empty());
    EXPECT_TRUE(rig.host.avatars.empty()) << "nothing reaches the host before every check";
}

TEST_F(StillImporterTest, TheSavedAvatarHoldsEveryChosenPictureAsChosen) {
    importer.setName("  Mini Me ");
    importer.choose({"happy", "png", "aGFwcHk=", "happy.png"});
    importer.choose({"idle", "gif", "b2xk", "old.gif"});
    importer.choose({"idle", "jpg", "aWRsZQ==", "me.jpeg"}); // replaces the first choice
    const StillImporterView& view = importer.view();
    // There is a line for each slot, filled or not; one without a picture just has no file name.
    ASSERT_EQ(view.lines.size(), 7u);
    EXPECT_EQ(std::string(view.lines[0].slot->label), "Normal");
    EXPECT_TRUE(view.lines[0].required);
    EXPECT_EQ(view.lines[0].fileName, "me.jpeg");
    EXPECT_FALSE(view.lines[1].fileName);

    importer.save();
    EXPECT_FALSE(importer.view().error);
    // The spaces around the name are trimmed before the folder name is asked for.
    EXPECT_EQ(namesAsked, (std::vector<std::string>{"Mini Me"}));
    EXPECT_EQ(saved, (std::vector<std::string>{"user:mini-me"}));
    const auto& images = rig.host.images.at("mini-me");
    // Pictures are stored in slot order and not in the order of choosing: "happy" was picked first
    // but comes second. The replaced "idle" picture leaves nothing behind.
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].slot, "idle");
    EXPECT_EQ(images[0].extension, "jpg");
    EXPECT_EQ(images[0].data, "aWRsZQ==");
    EXPECT_EQ(images[1].slot, "happy");
    EXPECT_NE(rig.host.avatars.at("mini-me").manifest.find("Mini Me"), std::string::npos);
}

TEST_F(StillImporterTest, AFailedSaveOrFileShowsItsMessageAndKeepsTheInputs) {
    importer.setName("Mini Me");
    importer.chooseFailed("\"big.png\" is larger than 8 MB.");
    EXPECT_EQ(importer.view().error, "\"big.png\" is larger than 8 MB.");
    importer.choose({"idle", "png", "aWRsZQ==", "me.png"});
    EXPECT_FALSE(importer.view().error) << "a good choice clears the old message";

    // The inputs are complete by now, so the save gets past its own checks and fails in the host.
    rig.host.failure = "Could not install the pack: disk full";
    importer.save();
    EXPECT_EQ(importer.view().error, "Could not install the pack: disk full");
    // A failed save has to end the saving state, or the form would go on looking busy.
    EXPECT_FALSE(importer.view().saving);
    EXPECT_TRUE(saved.empty());
    EXPECT_EQ(importer.view().name, "Mini Me");
    EXPECT_EQ(importer.view().lines[0].fileName, "me.png");
}

} // namespace
} // namespace tiko::test
