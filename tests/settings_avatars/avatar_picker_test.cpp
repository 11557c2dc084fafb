/*
 * Tests the avatar picker without widgets, by calling its actions and reading the view it
 * publishes. The picker must be opened before its tiles can be checked, since open() is what reads
 * the list. Choices and deletions travel from the picker into the settings store, so tests compare
 * the tiles with the stored character settings. The avatar revision in those settings rises when
 * artwork changes and stays put when another avatar is merely chosen.
 */
#include "avatars_rig.h"

namespace tiko::test {
namespace {

std::vector<std::string> tileIds(const AvatarPickerView& view) {
    std::vector<std::string> ids;
    for (const AvatarTile& t : view.tiles) {
        ids.push_back(t.id);
    }
    return ids;
}

// The result refers to an element inside the given view, so it must not be kept after the picker
// changes. An unknown id throws, which fails the test with the id in the message.
const AvatarTile& tile(const AvatarPickerView& view, const std::string& id) {
    for (const AvatarTile& t : view.tiles) {
        if (t.id == id) {
            return t;
        }
    }
    throw std::runtime_error("no tile " + id);
}

TEST(AvatarPicker, ListsEveryAvatarMarksTheChosenOneAndChoosesAnother) {
    AvatarsRig rig;
    const std::string mini = rig.addStillAvatar("mini-me", "Mini Me");
    rig.picker.open();
    const AvatarPickerView& view = rig.picker.view();
    // The order matters too: built-in avatars come first, then the user's own.
    ASSERT_EQ(tileIds(view), (std::vector<std::string>{"tobble", "wimble", "user:mini-me"}));
    EXPECT_TRUE(tile(view, "tobble").chosen);
    for (const std::string builtIn : {"tobble", "wimble"}) {
        EXPECT_FALSE(tile(view, builtIn).deletable) << builtIn;
        // Its own 24 poses on top of the base ones.
        EXPECT_EQ(tile(view, builtIn).line, "Built in · 36 poses") << builtIn;
    }
    EXPECT_TRUE(tile(view, mini).deletable);
    // rfind with position 0 matches only at the start, so this tests a prefix and leaves the rest
    // of the line open.
    EXPECT_EQ(tile(view, mini).line.rfind("Yours · ", 0), 0u) << tile(view, mini).line;
    EXPECT_EQ(view.posesFor, "tobble");

    rig.picker.choose(mini);
    EXPECT_EQ(rig.character().characterId, mini);
    EXPECT_TRUE(tile(rig.picker.view(), mini).chosen);
    EXPECT_FALSE(tile(rig.picker.view(), "tobble").chosen);
    EXPECT_EQ(rig.picker.view().posesFor, mini);
    EXPECT_EQ(rig.character().avatarRevision, 0) << "choosing changes no artwork";
}

TEST(AvatarPicker, AListThatCannotBeReadSaysSoAndStillOffersTheBuiltInAvatars) {
    AvatarsRig rig;
    rig.addStillAvatar("mini-me", "Mini Me");
    // Makes just the listing fail. The built-in avatars do not depend on it, so they must still be
    // offered.
    rig.host.listFailure = "permission denied";
    rig.picker.open();
    EXPECT_EQ(rig.picker.view().error, "Could not read the list of avatars.");
    EXPECT_EQ(tileIds(rig.picker.view()), (std::vector<std::string>{"tobble", "wimble"}));
    EXPECT_TRUE(rig.log.contains("Could not list avatars"));

    rig.host.listFailure.reset();
    // Opening again reads the list afresh, which clears the error and brings the third avatar
    // back.
    rig.picker.open();
    EXPECT_FALSE(rig.picker.view().error);
    EXPECT_EQ(tileIds(rig.picker.view()).size(), 3u);
}

TEST(AvatarPicker, DeletingTheWornAvatarGoesBackToTobbleAndRaisesTheRevision) {
    AvatarsRig rig;
    const std::string mini = rig.addStillAvatar("mini-me", "Mini Me");
    rig.picker.open();
    rig.picker.choose(mini);

    // The host refuses the first delete. The avatar, the choice of it and the idle state must all
    // be as they were before.
    rig.host.failure = "disk full";
    rig.picker.remove(mini);
    EXPECT_EQ(rig.picker.view().error, "disk full");
    EXPECT_EQ(tileIds(rig.picker.view()).size(), 3u) << "a failed delete keeps the avatar";
    EXPECT_EQ(rig.character().characterId, mini);
    EXPECT_FALSE(rig.picker.view().busy);

    rig.host.failure.reset();
    rig.picker.remove("tobble"); // built in: not deletable
    rig.picker.remove(mini);
    EXPECT_FALSE(rig.picker.view().error);
    EXPECT_EQ(tileIds(rig.picker.view()), (std::vector<std::string>{"tobble", "wimble"}));
    EXPECT_EQ(rig.character().characterId, "tobble");
    // Exactly 1: neither the failed delete nor the ignored one for the built-in avatar may raise
    // the revision.
    EXPECT_EQ(rig.character().avatarRevision, 1);
    EXPECT_TRUE(tile(rig.picker.view(), "tobble").chosen);
}

TEST(AvatarPicker, AnImportedAvatarIsListedAndWornAndTheImporterCloses) {
    AvatarsRig rig;
    rig.picker.open();
    rig.picker.openImporter(ImporterKind::Stills);
    EXPECT_EQ(rig.picker.view().importer, ImporterKind::Stills);
    // The avatar is saved behind the picker's back, as an importer would do it, so avatarSaved()
    // has to list it again as well as select it.
    const std::string id = rig.addStillAvatar("robo", "Robo");
    rig.picker.avatarSaved(id);
    EXPECT_EQ(rig.picker.view().importer, ImporterKind::None);
    EXPECT_EQ(rig.character().characterId, id);
    EXPECT_EQ(rig.character().avatarRevision, 1);
    EXPECT_TRUE(tile(rig.picker.view(), id).chosen);

    rig.picker.openImporter(ImporterKind::Poses);
    // Same avatar, new artwork: the importer closes and the revision goes from 1 to 2.
    rig.picker.posesChanged();
    EXPECT_EQ(rig.picker.view().importer, ImporterKind::None);
    EXPECT_EQ(rig.character().avatarRevision, 2);
}

} // namespace
} // namespace tiko::test
