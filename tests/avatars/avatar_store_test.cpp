/*
 * Runs avatar saves, listings and deletes on a real scratch folder and compares the files left
 * there with what they should be. Commands mostly go through a newly built AvatarStore, so what
 * one knows of another is what it finds on disk. The interruption tests first run a command on a
 * counting FailingAvatarFiles to learn how many changes it makes, then repeat it from the same
 * start with each change failing or stopping in turn. A later command on the ordinary disk is then
 * expected to clear up what was left half done.
 */
#include "host/avatars/avatar_store.h"
#include "host/avatars/image_data.h"
#include "support/avatar_fixtures.h"
#include "support/failing_avatar_files.h"
#include "support/recording_logger.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

namespace tiko::avatars {
namespace {

using test::treeOf;

// Encodes raw bytes, so rows that need broken or empty base64 text build an AvatarImage directly
// instead.
AvatarImage image(const std::string& slot, const std::string& extension, const std::string& bytes) {
    return {slot, extension, test::base64(bytes)};
}

class AvatarStoreTest : public ::testing::Test {
protected:
    // A new store for each call means no state in memory links two commands, much as if the
    // program had been restarted between them.
    AvatarStore store() { return AvatarStore(scratch.path(), disk, log); }
    fs::path avatars() const { return scratch.path() / "avatars"; }

    // What the folder of `id` holds when the avatar was saved with these images and manifest.
    void saveOrFail(const std::string& id, const std::string& manifest,
                    const std::vector<AvatarImage>& images) {
        // A failed ASSERT returns from this helper only; the calling test carries on. It also
        // needs a void function, which is why install() below goes through here.
        const auto saved = store().saveUserAvatar(id, manifest, images);
        ASSERT_TRUE(saved.ok()) << saved.error();
    }

    test::ScratchDir scratch;
    DiskAvatarFiles disk;
    test::RecordingLogger log;
};

TEST_F(AvatarStoreTest, SavesListsAndDeletesAnAvatar) {
    // The id is trimmed before it names the folder, and the extension is put in lower case: "PNG"
    // ends up as idle.png.
    const auto saved = store().saveUserAvatar(
        " Robo-1 ", R"({"name":"Robo"})",
        {image("idle", "PNG", "idle bytes"), image("wave", "gif", "wave bytes")});
    ASSERT_TRUE(saved.ok()) << saved.error();
    EXPECT_EQ(saved->id, "Robo-1");
    EXPECT_EQ(saved->directory, (avatars() / "Robo-1").string());
    EXPECT_EQ(saved->manifest, R"({"name":"Robo"})");
    // The exact time depends on the clock, so only a floor is checked. A count of seconds since
    // 1970 would fall far short of it.
    EXPECT_GT(saved->modified, 1600000000000);
    EXPECT_EQ(treeOf(avatars()),
              (std::map<std::string, std::string>{{"Robo-1/character.json", R"({"name":"Robo"})"},
                                                  {"Robo-1/idle.png", "idle bytes"},
                                                  {"Robo-1/wave.gif", "wave bytes"}}));
    // Comparing the dumped text fixes the order of the keys and shows that the manifest travels as
    // an escaped string, not as a nested object. The directory is dumped as JSON as well, because
    // a Windows path has backslashes to escape.
    EXPECT_EQ(saved->toJson().dump(), R"({"id":"Robo-1","directory":)" +
                                          nlohmann::json(saved->directory).dump() +
                                          R"(,"manifest":"{\"name\":\"Robo\"}","modified":)" +
                                          std::to_string(saved->modified) + "}");

    const auto listed = store().listUserAvatars();
    ASSERT_TRUE(listed.ok());
    ASSERT_EQ(listed->size(), 1u);
    // The listing reads the avatar back from disk, so the save must already report the same
    // modified time that a later listing finds.
    EXPECT_EQ(listed->front().toJson(), saved->toJson());

    EXPECT_TRUE(store().deleteUserAvatar("Robo-1").ok());
    EXPECT_TRUE(test::namesIn(avatars()).empty());
    // A second delete finds nothing and says nothing.
    EXPECT_TRUE(store().deleteUserAvatar("Robo-1").ok());
    // The whole log is compared, so the listing and the second delete must add no record of their
    // own.
    EXPECT_EQ(log.records, (std::vector<test::RecordingLogger::Record>{
                               {log::Level::Info, "tiko_mer_lib::commands::avatars",
                                "[AVATAR] Saved user avatar \"Robo-1\""},
                               {log::Level::Info, "tiko_mer_lib::commands::avatars",
                                "[AVATAR] Deleted user avatar \"Robo-1\""}}));
}

TEST_F(AvatarStoreTest, ListingShowsLoadableAvatarsInByteOrderAndFoldersIncludeBrokenOnes) {
    // Byte order puts capitals first: Z is 0x5A and a is 0x61, so Zed comes before alpha.
    for (const char* id : {"beta", "Zed", "alpha"}) {
        saveOrFail(id, "{}", {});
    }
    fs::create_directories(avatars() / "no-manifest");
    fs::create_directories(avatars() / ".hidden");
    std::ofstream(avatars() / ".hidden" / "character.json") << "{}";
    std::ofstream(avatars() / "a-file") << "x";
    // A lone e9 byte is not valid UTF-8, so this manifest cannot be loaded as text. The avatar
    // drops out of the first listing but its folder still appears in the second.
    fs::create_directories(avatars() / "latin1");
    std::ofstream(avatars() / "latin1" / "character.json") << "caf\xe9";

    const auto listed = store().listUserAvatars();
    ASSERT_TRUE(listed.ok());
    std::vector<std::string> ids;
    for (const auto& e : listed.value()) {
        ids.push_back(e.id);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"Zed", "alpha", "beta"}));

    EXPECT_EQ(store().listUserAvatarFolders().value(),
              (std::vector<std::string>{"Zed", "alpha", "beta", "latin1", "no-manifest"}));
}

TEST_F(AvatarStoreTest, TheRootsComeFromTheAppDataFolder) {
    // A missing data folder does not stop the store from being built; each command reports it
    // instead. listAvatarPoses returns a plain list with no room for an error, so it comes back
    // empty.
    AvatarStore lost(Result<fs::path>::failure("no home"), disk, log);
    EXPECT_EQ(lost.listUserAvatars().error(), "No app data directory: no home");
    EXPECT_EQ(lost.saveUserAvatar("a", "{}", {}).error(), "No app data directory: no home");
    EXPECT_TRUE(lost.listAvatarPoses().empty());

    std::ofstream(scratch / "avatars") << "a file where the folder belongs";
    const auto blocked = store().listUserAvatars();
    ASSERT_FALSE(blocked.ok());
    // The end of the message is the system's own wording, which differs between platforms, so only
    // the start is compared.
    EXPECT_TRUE(blocked.error().starts_with("Could not create " + avatars().string() + ": "))
        << blocked.error();
}

TEST_F(AvatarStoreTest, RefusedImagesLeaveThePreviousAvatarAndNoStagingBehind) {
    saveOrFail("robo", "old", {image("idle", "png", "old idle")});
    const auto before = treeOf(avatars());
    const std::string tooBig(kMaxImageBytes + 1, 'x');
    struct Row {
        AvatarImage bad;
        std::string error;
    };
    // Slot names follow the rules for avatar ids and share their messages, even the one for an
    // empty id. The extension is put in lower case before it is checked, so "Png/../x" is quoted
    // as "png/../x"; jpg is accepted but jpeg is not.
    const std::vector<Row> rows = {
        {image("../x", "png", "x"),
         "\"../x\" may only contain letters, numbers, hyphens and underscores"},
        {image("a/b", "png", "x"),
         "\"a/b\" may only contain letters, numbers, hyphens and underscores"},
        {image("con", "png", "x"),
         "\"con\" is a device name Windows reserves; choose another name"},
        {image("", "png", "x"), "An avatar id must be 1-64 characters"},
        {image("walk", "jpeg", "x"),
         "\"jpeg\" is not a supported image type (use png, gif, webp, jpg)"},
        {image("walk", "Png/../x", "x"),
         "\"png/../x\" is not a supported image type (use png, gif, webp, jpg)"},
        {{"walk", "png", "QQ#"}, "Could not decode the image for \"walk\": unexpected character #"},
        {{"walk", "png", ""}, "The image for \"walk\" is empty"},
        {{"walk", "png", "data:image/png;base64,"}, "The image for \"walk\" is empty"},
        {image("walk", "png", tooBig), "The image for \"walk\" is larger than 8 MB"},
        {image("walk", "png", test::pngHeader(30000, 30000)),
         "The image for \"walk\" is 30000x30000 pixels; at most 4096 pixels on a side are "
         "allowed"},
    };
    for (const Row& row : rows) {
        // The bad image comes second, after a good one, so a save that wrote images straight into
        // the avatar's folder would already have replaced idle.png.
        const auto saved =
            store().saveUserAvatar("robo", "new", {image("idle", "png", "new idle"), row.bad});
        ASSERT_FALSE(saved.ok()) << row.error;
        EXPECT_EQ(saved.error(), row.error);
        EXPECT_EQ(treeOf(avatars()), before) << row.error;
        EXPECT_EQ(test::namesIn(avatars()), std::vector<std::string>{"robo"}) << row.error;
    }
}

TEST_F(AvatarStoreTest, AnImageOfExactlyEightMegabytesIsAccepted) {
    const std::string largest(kMaxImageBytes, 'x');
    // A run of x has no readable image header, yet it is saved: the limit on pixels applies where
    // a size can be read, not as proof that the bytes are an image.
    saveOrFail("big", "{}", {image("idle", "png", largest)});
    EXPECT_EQ(fs::file_size(avatars() / "big" / "idle.png"), kMaxImageBytes);
    saveOrFail("huge-side", "{}", {image("idle", "png", test::pngHeader(4096, 4096))});
}

TEST_F(AvatarStoreTest, AnOversizedTextIsRefusedBeforeItIsDecoded) {
    // 64 MB of symbols, with a bad character at its end that decoding would reach last.
    std::string text(64u * 1024 * 1024, 'A');
    text.back() = '#';
    const auto saved = store().saveUserAvatar("robo", "{}", {{"idle", "png", std::move(text)}});
    // The symbols stand for 48 MiB, six times the limit. Had decoding come first, the error would
    // have been about the character #.
    EXPECT_EQ(saved.error(), "The image for \"idle\" is larger than 8 MB");
}

TEST_F(AvatarStoreTest, SavingAgainReplacesTheWholeFolderPosePacksIncluded) {
    saveOrFail("robo", "old", {image("idle", "png", "old idle"), image("wave", "png", "wave")});
    fs::create_directories(avatars() / "robo" / "poses" / "everyday");
    std::ofstream(avatars() / "robo" / "poses" / "everyday" / "manifest.json") << "{}";
    // The new idle has another extension, so a save that merely wrote over files of the same name
    // would leave idle.png and the pose pack behind.
    saveOrFail("robo", "new", {image("idle", "webp", "new idle")});
    EXPECT_EQ(treeOf(avatars()),
              (std::map<std::string, std::string>{{"robo/character.json", "new"},
                                                  {"robo/idle.webp", "new idle"}}));
}

// Runs a save of the new version over the old one with its k-th change failing (or the process
// stopping there), for every k, and checks that the avatar is then the old or the new one, whole,
// once the next command has tidied up.
class InterruptedSaveTest : public AvatarStoreTest, public ::testing::WithParamInterface<bool> {
protected:
    // Idle is in both versions with different bytes, walk only in the old and jump only in the
    // new, so any mixture of the two matches neither tree.
    const std::vector<AvatarImage> oldImages = {image("idle", "png", "old idle"),
                                                image("walk", "png", "old walk")};
    const std::vector<AvatarImage> newImages = {image("idle", "png", "new idle"),
                                                image("jump", "gif", "new jump")};

    std::map<std::string, std::string> install(const std::string& manifest,
                                               const std::vector<AvatarImage>& images) {
        // Clearing the whole folder also removes what the previous interrupted round left beside
        // the avatar.
        fs::remove_all(avatars());
        saveOrFail("robo", manifest, images);
        return treeOf(avatars());
    }
};

TEST_P(InterruptedSaveTest, TheAvatarIsAlwaysTheOldOrTheNewOneWhole) {
    const bool crash = GetParam();
    // The new version is installed first only to record its tree; the old one must be in place
    // when the counting run starts.
    const auto newTree = install("new", newImages);
    const auto oldTree = install("old", oldImages);

    test::FailingAvatarFiles counting;
    ASSERT_TRUE(
        AvatarStore(scratch.path(), counting, log).saveUserAvatar("robo", "new", newImages));
    const int steps = counting.changes;
    // Guards the loop below, which would check nothing if no changes were counted.
    ASSERT_GE(steps, 5);

    for (int k = 1; k <= steps; ++k) {
        install("old", oldImages);
        test::FailingAvatarFiles failing;
        failing.failAt = k;
        failing.crash = crash;
        // Stays empty when the save is stopped by the exception, which tells that case apart from
        // a reported success or failure.
        std::optional<bool> succeeded;
        try {
            succeeded = AvatarStore(scratch.path(), failing, log)
                            .saveUserAvatar("robo", "new", newImages)
                            .ok();
        } catch (const test::FailingAvatarFiles::StoppedHere&) {
        }
        const std::string step = failing.steps.at(static_cast<std::size_t>(k - 1));
        // Before anyone tidies up, one whole version is on disk, in place or moved aside.
        const auto found = [&](const char* folder) {
            std::map<std::string, std::string> out;
            // Paths come back relative to the folder asked for, so "robo/" is put in front to make
            // a version moved aside to .robo.old comparable with oldTree.
            for (auto& [path, bytes] : treeOf(avatars() / folder)) {
                out["robo/" + path] = bytes;
            }
            return out;
        };
        EXPECT_TRUE(found("robo") == oldTree || found("robo") == newTree ||
                    found(".robo.old") == oldTree)
            << "step " << k << ": " << step;

        // Any command would do here; what matters is that it runs on the ordinary disk and tidies
        // up before it answers.
        ASSERT_TRUE(store().listUserAvatarFolders().ok());
        const auto after = treeOf(avatars());
        EXPECT_EQ(test::namesIn(avatars()), std::vector<std::string>{"robo"})
            << "step " << k << ": " << step;
        // A reported result must match the disk exactly. After a stop nobody was told anything, so
        // either version is right as long as it is whole.
        if (succeeded.has_value()) {
            EXPECT_EQ(after, *succeeded ? newTree : oldTree) << "step " << k << ": " << step;
        } else {
            EXPECT_TRUE(after == oldTree || after == newTree) << "step " << k << ": " << step;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(FailOrStop, InterruptedSaveTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return p.param ? "Stopped" : "Failed";
                         });

TEST_F(AvatarStoreTest, AnInterruptedDeleteLeavesTheAvatarWholeOrGone) {
    const std::vector<AvatarImage> images = {image("idle", "png", "idle")};
    saveOrFail("robo", "{}", images);
    const auto whole = treeOf(avatars());
    test::FailingAvatarFiles counting;
    ASSERT_TRUE(AvatarStore(scratch.path(), counting, log).deleteUserAvatar("robo"));
    for (int k = 1; k <= counting.changes; ++k) {
        for (const bool crash : {false, true}) {
            fs::remove_all(avatars());
            saveOrFail("robo", "{}", images);
            test::FailingAvatarFiles failing;
            failing.failAt = k;
            failing.crash = crash;
            try {
                (void)AvatarStore(scratch.path(), failing, log).deleteUserAvatar("robo");
            } catch (const test::FailingAvatarFiles::StoppedHere&) {
            }
            ASSERT_TRUE(store().listUserAvatars().ok());
            const auto after = treeOf(avatars());
            // The result of the delete is not compared, since only a half-deleted avatar is ruled
            // out here.
            EXPECT_TRUE(after.empty() || after == whole) << "step " << k;
            EXPECT_LE(test::namesIn(avatars()).size(), 1u) << "step " << k;
        }
    }
}

TEST_F(AvatarStoreTest, AFailedRenameOnDeleteIsReported) {
    saveOrFail("robo", "{}", {});
    test::FailingAvatarFiles failing;
    // The store refers to this object rather than copying it, so setting failAt further down still
    // takes effect.
    AvatarStore store(scratch.path(), failing, log);
    // Counting first: the root, leftovers of the id, then the rename that hides the avatar.
    test::FailingAvatarFiles counting;
    ASSERT_TRUE(AvatarStore(scratch.path(), counting, log).deleteUserAvatar("robo"));
    // The counting run really deleted the avatar, so it has to be saved again.
    saveOrFail("robo", "{}", {});
    const auto rename = std::find_if(counting.steps.begin(), counting.steps.end(),
                                     [](const std::string& s) { return s.starts_with("rename"); });
    ASSERT_NE(rename, counting.steps.end());
    // Positions in steps start at 0 but failAt counts from 1, hence the + 1.
    failing.failAt = static_cast<int>(rename - counting.steps.begin()) + 1;
    EXPECT_EQ(store.deleteUserAvatar("robo").error(),
              "Could not delete the pack: injected failure");
    EXPECT_TRUE(fs::exists(avatars() / "robo" / "character.json"));
}

} // namespace
} // namespace tiko::avatars
