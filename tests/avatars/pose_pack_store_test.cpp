/*
 * Installs and removes pose packs on a scratch folder and checks that an avatar's character.json
 * and the frames on disk agree afterwards. For a user avatar the pack goes under its own poses
 * folder and its animations are merged into the avatar's manifest; for a built-in one it goes
 * under avatar-poses and no avatar manifest is involved. The fixture writes the base avatar by
 * hand, and Pack makes a patch and images whose file names match. The last tests make chosen
 * changes fail and check that manifest and frames still fit together.
 */
#include "host/avatars/avatar_store.h"
#include "support/avatar_fixtures.h"
#include "support/failing_avatar_files.h"
#include "support/recording_logger.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

namespace tiko::avatars {
namespace {

using test::treeOf;
using Json = nlohmann::ordered_json;

// The base avatar before any pack: two animations whose frames lie directly in its folder. Tests
// that remove their packs expect to get back to exactly this content.
const char* const kRoboManifest = R"({
  "schemaVersion": 2,
  "id": "robo",
  "name": "Robo",
  "frameSize": {"width": 96, "height": 96},
  "animations": {
    "idle": {"format": "png-sequence", "frames": ["idle.png"]},
    "walk": {"format": "png-sequence", "frames": ["walk.png"]}
  },
  "movement": {}
})";

// A pose pack as the importer writes it: each pose four frames, paths inside the pack's folder
// for a user avatar and bare names for a built-in one.
struct Pack {
    std::string id;
    std::vector<std::string> poses;
    // Must agree with the avatar the pack is installed on, because it decides the form of the
    // frame paths in the patch.
    bool forUser = true;
    // Marks the version of a pack, so a test can tell whether a frame was really replaced.
    std::string frameBytes = "frame";

    // For pack everyday, pose sit and n = 2 this gives "poses/everyday/sit-02.png" for a user
    // avatar and "sit-02.png" for a built-in one. The zero is fixed text, so n should stay between
    // 1 and 9.
    std::string framePath(const std::string& pose, int n) const {
        const std::string file = pose + "-0" + std::to_string(n) + ".png";
        return forUser ? "poses/" + id + "/" + file : file;
    }
    std::string patch() const {
        Json animations = Json::object();
        for (const auto& pose : poses) {
            Json frames = Json::array();
            for (int n = 1; n <= 4; ++n) {
                frames.push_back(framePath(pose, n));
            }
            animations[pose] = {
                {"format", "png-sequence"}, {"fps", 4}, {"loop", true}, {"frames", frames}};
        }
        // The frame size of 64 differs from the 96 in the base manifest, which lets a test see
        // that a merge leaves the avatar's own size alone.
        return Json{{"animations", animations}, {"frameSize", {{"width", 64}, {"height", 64}}}}
            .dump(2);
    }
    // Slot names have no extension; slot plus ".png" must equal the file name from framePath(), or
    // the patch would name frames that are not there.
    std::vector<AvatarImage> images() const {
        std::vector<AvatarImage> out;
        for (const auto& pose : poses) {
            for (int n = 1; n <= 4; ++n) {
                out.push_back({pose + "-0" + std::to_string(n), "png", test::base64(frameBytes)});
            }
        }
        return out;
    }
};

class PosePackStoreTest : public ::testing::Test {
protected:
    // Writes the avatar directly rather than through saveUserAvatar, so these tests do not depend
    // on that command working.
    PosePackStoreTest() {
        fs::create_directories(robo());
        std::ofstream(robo() / "character.json") << kRoboManifest;
        std::ofstream(robo() / "idle.png") << "idle";
        std::ofstream(robo() / "walk.png") << "walk";
    }

    AvatarStore store() { return AvatarStore(scratch.path(), disk, log); }
    fs::path robo() const { return scratch.path() / "avatars" / "robo"; }
    // Reads the file again on each call, and throws if it is missing or is not JSON, which fails
    // the test.
    Json manifest() const { return Json::parse(treeOf(robo()).at("character.json")); }
    std::vector<std::string> animationNames() const {
        std::vector<std::string> names;
        // The document is kept in a variable because items() only refers to it; looping over a
        // temporary would read freed memory.
        const Json doc = manifest();
        for (const auto& item : doc.at("animations").items()) {
            names.push_back(item.key());
        }
        return names;
    }
    // Frames the avatar's manifest names that are not on disk.
    std::vector<std::string> missingFrames() const {
        std::vector<std::string> missing;
        const Json doc = manifest();
        for (const auto& item : doc.at("animations").items()) {
            for (const auto& frame : item.value().at("frames")) {
                // Frames are looked up from the avatar's folder, so both "idle.png" and
                // "poses/everyday/sit-01.png" resolve.
                if (!fs::exists(robo() / frame.get<std::string>())) {
                    missing.push_back(frame.get<std::string>());
                }
            }
        }
        return missing;
    }
    void install(const std::string& avatarId, const Pack& pack) {
        const auto saved = store().saveAvatarPoses(avatarId, pack.id, pack.patch(), pack.images());
        ASSERT_TRUE(saved.ok()) << saved.error();
    }

    test::ScratchDir scratch;
    DiskAvatarFiles disk;
    test::RecordingLogger log;
};

TEST_F(PosePackStoreTest, APackOnAUserAvatarJoinsItsManifestAndLeavesItAgain) {
    const Pack everyday{"everyday", {"sit", "yawn"}};
    // The "user:" prefix selects a user avatar; a key without it means a built-in one.
    const auto saved =
        store().saveAvatarPoses("user:robo", "everyday", everyday.patch(), everyday.images());
    ASSERT_TRUE(saved.ok()) << saved.error();
    EXPECT_EQ(saved->avatarKey, "user:robo");
    EXPECT_EQ(saved->directory, (robo() / "poses" / "everyday").string());
    EXPECT_EQ(saved->manifest, everyday.patch());

    const Json merged = manifest();
    // The pack's animations are added after the base ones, in the order of the patch.
    EXPECT_EQ(animationNames(), (std::vector<std::string>{"idle", "walk", "sit", "yawn"}));
    EXPECT_EQ(merged.at("frameSize"), Json::parse(R"({"width": 96, "height": 96})"));
    EXPECT_EQ(merged.at("name"), "Robo");
    EXPECT_EQ(merged.at("animations").at("sit"),
              Json::parse(everyday.patch())["animations"]["sit"]);
    EXPECT_TRUE(missingFrames().empty());
    EXPECT_EQ(treeOf(robo()).count("poses/everyday/yawn-04.png"), 1u);

    const auto listed = store().listAvatarPoses();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].toJson(), saved->toJson());

    // The second argument picks one pack; std::nullopt removes every pack of the avatar.
    ASSERT_TRUE(store().deleteAvatarPoses("user:robo", std::string("everyday")).ok());
    // The comparison is between parsed documents, so the merge and removal may change the white
    // space but not the content.
    EXPECT_EQ(manifest(), Json::parse(kRoboManifest));
    EXPECT_FALSE(fs::exists(robo() / "poses" / "everyday"));
    EXPECT_EQ(log.messages(),
              (std::vector<std::string>{
                  "[AVATAR] Saved pose pack \"everyday\" for user avatar \"robo\"",
                  "[AVATAR] Deleted pose pack \"everyday\" for user avatar \"robo\""}));
}

TEST_F(PosePackStoreTest, APackNeverReplacesABaseAnimationSoRemovingItKeepsIdle) {
    // Three cases in one pack: idle exists in the base, wave is a name the store does not take in,
    // and sit is accepted.
    install("user:robo", Pack{"rogue", {"idle", "wave", "sit"}});
    const Json after = manifest();
    EXPECT_EQ(after.at("animations").at("idle"), Json::parse(kRoboManifest)["animations"]["idle"]);
    // A pose that is not taken in is left out without failing the install, as sit from the same
    // pack still joins.
    EXPECT_FALSE(after.at("animations").contains("wave"));
    EXPECT_TRUE(after.at("animations").contains("sit"));

    // If the pack's idle had replaced the base one, removing the pack would now leave the avatar
    // without an idle animation.
    ASSERT_TRUE(store().deleteAvatarPoses("user:robo", std::nullopt).ok());
    EXPECT_EQ(manifest(), Json::parse(kRoboManifest));
    EXPECT_FALSE(fs::exists(robo() / "poses"));
    EXPECT_EQ(log.messages().back(), "[AVATAR] Deleted all pose packs for user avatar \"robo\"");
}

TEST_F(PosePackStoreTest, ReinstallingAPackDropsWhatOnlyItsOldVersionAdded) {
    // Across the two versions sit stays with new bytes, yawn disappears and cry is new, so one
    // reinstall covers a replaced, a dropped and an added pose.
    install("user:robo", Pack{"everyday", {"sit", "yawn"}, true, "v1"});
    install("user:robo", Pack{"everyday", {"sit", "cry"}, true, "v2"});
    EXPECT_EQ(animationNames(), (std::vector<std::string>{"idle", "walk", "sit", "cry"}));
    EXPECT_TRUE(missingFrames().empty());
    const auto files = treeOf(robo() / "poses");
    EXPECT_EQ(files.count("everyday/yawn-01.png"), 0u);
    EXPECT_EQ(files.at("everyday/sit-01.png"), "v2");
    // No staging folder or older copy of the pack may remain beside it.
    EXPECT_EQ(test::namesIn(robo() / "poses"), std::vector<std::string>{"everyday"});
}

TEST_F(PosePackStoreTest, RemovingOnePackKeepsAnAnimationAnotherPackBroughtLater) {
    install("user:robo", Pack{"everyday", {"sit", "yawn"}});
    install("user:robo", Pack{"focus", {"sit", "bored"}});
    // When two packs bring the same pose, the one installed later wins.
    EXPECT_EQ(manifest()["animations"]["sit"]["frames"][0], "poses/focus/sit-01.png");
    // Removal has to look at whose frames an animation uses, not just at its name: sit now points
    // into focus and stays, while yawn goes.
    ASSERT_TRUE(store().deleteAvatarPoses("user:robo", std::string("everyday")).ok());
    EXPECT_EQ(animationNames(), (std::vector<std::string>{"idle", "walk", "sit", "bored"}));
    EXPECT_TRUE(missingFrames().empty());
}

TEST_F(PosePackStoreTest, RefusedSavesChangeNothing) {
    const Pack good{"everyday", {"sit"}};
    install("user:robo", good);
    const auto before = treeOf(scratch.path());
    std::vector<AvatarImage> withBad = good.images();
    struct Row {
        std::string avatarId;
        std::string packId;
        std::string patch;
        // Added after the pack's good images, so a bad one is met only when the others have
        // already been accepted.
        AvatarImage extra;
        std::string error;
    };
    const std::string onlyLetters = " may only contain letters, numbers, hyphens and underscores";
    // This image decodes, so the rows that use it are refused for their avatar id, pack id or
    // patch.
    const AvatarImage fine{"sit-01", "png", test::base64("x")};
    // The last row repeats a decoding error on a built-in avatar, to show that the image checks
    // apply there too. 8388609 is one byte more than 8 MiB.
    const std::vector<Row> rows = {
        {"user:ghost", "everyday", good.patch(), fine, "User avatar \"ghost\" not found"},
        {"user:", "everyday", good.patch(), fine, "An avatar id must be 1-64 characters"},
        {"user:../robo", "everyday", good.patch(), fine, "\"../robo\"" + onlyLetters},
        {"user:robo", "a/b", good.patch(), fine, "\"a/b\"" + onlyLetters},
        {"user:robo", "LPT1", good.patch(), fine,
         "\"LPT1\" is a device name Windows reserves; choose another name"},
        {"../tobble", "everyday", good.patch(), fine, "\"../tobble\"" + onlyLetters},
        {"user:robo", "everyday", "{not json", fine, "Invalid manifest patch: "},
        {"user:robo",
         "everyday",
         good.patch(),
         {"sit-02", "jpeg", "eA=="},
         "\"jpeg\" is not a supported image type"},
        {"user:robo",
         "everyday",
         good.patch(),
         {"sit-02", "png", "e#"},
         "Could not decode image for \"sit-02\": unexpected character #"},
        {"user:robo",
         "everyday",
         good.patch(),
         {"sit-02", "png", ""},
         "The image for \"sit-02\" is empty"},
        {"user:robo",
         "everyday",
         good.patch(),
         {"sit-02", "png", test::base64(std::string(8388609, 'x'))},
         "The image for \"sit-02\" is too large"},
        {"user:robo",
         "everyday",
         good.patch(),
         {"sit-02", "png", test::base64(test::pngHeader(5000, 10))},
         "The image for \"sit-02\" is 5000x10 pixels; at most 4096 pixels on a side are allowed"},
        {"tobble",
         "everyday",
         good.patch(),
         {"sit-02", "png", "e#"},
         "Could not decode image for \"sit-02\": unexpected character #"},
    };
    for (const Row& row : rows) {
        std::vector<AvatarImage> images = good.images();
        images.push_back(row.extra);
        const auto saved = store().saveAvatarPoses(row.avatarId, row.packId, row.patch, images);
        ASSERT_FALSE(saved.ok()) << row.error;
        // Only the start is compared, because the text goes on after some of these, for instance
        // with the JSON parser's own message.
        EXPECT_TRUE(saved.error().starts_with(row.error)) << saved.error();
        // The whole data folder is compared, so a refused save for tobble may not leave anything
        // under avatar-poses either.
        EXPECT_EQ(treeOf(scratch.path()), before) << row.error;
        EXPECT_EQ(test::namesIn(robo() / "poses"), std::vector<std::string>{"everyday"});
    }
}

TEST_F(PosePackStoreTest, AManifestThatIsNotAnObjectIsRefused) {
    // The first text is valid JSON but not an object and the second is not JSON at all; both end
    // in the same kind of error.
    for (const std::string& text : {std::string("[1, 2]"), std::string("{broken")}) {
        std::ofstream(robo() / "character.json") << text;
        const Pack pack{"everyday", {"sit"}};
        const auto saved =
            store().saveAvatarPoses("user:robo", pack.id, pack.patch(), pack.images());
        ASSERT_FALSE(saved.ok());
        EXPECT_TRUE(saved.error().starts_with("Invalid character.json: ")) << saved.error();
        // The unusable manifest is kept as it was, not replaced by an empty one, and the pack is
        // not installed without it.
        EXPECT_EQ(treeOf(robo()).at("character.json"), text);
        EXPECT_FALSE(fs::exists(robo() / "poses" / "everyday"));
    }
}

// A reinstall whose k-th change fails, or where the process stops, for every k: the manifest
// never names a frame that is not there, idle stays, and a reported failure changed nothing.
TEST_F(PosePackStoreTest, AnInterruptedReinstallNeverLeavesTheManifestNamingMissingFrames) {
    const Pack v1{"everyday", {"sit", "yawn"}, true, "v1"};
    const Pack v2{"everyday", {"sit", "cry"}, true, "v2"};
    // Each round has to start from the same files, or the k-th change would not be the same step
    // as in the counting run.
    const auto reset = [&] {
        fs::remove_all(robo() / "poses");
        std::ofstream(robo() / "character.json") << kRoboManifest;
        install("user:robo", v1);
        return treeOf(robo());
    };
    const auto before = reset();
    test::FailingAvatarFiles counting;
    ASSERT_TRUE(AvatarStore(scratch.path(), counting, log)
                    .saveAvatarPoses("user:robo", v2.id, v2.patch(), v2.images()));
    const auto afterNew = treeOf(robo());
    for (const bool crash : {false, true}) {
        for (int k = 1; k <= counting.changes; ++k) {
            reset();
            test::FailingAvatarFiles failing;
            failing.failAt = k;
            failing.crash = crash;
            std::optional<Result<PosePackEntry>> result;
            try {
                result = AvatarStore(scratch.path(), failing, log)
                             .saveAvatarPoses("user:robo", v2.id, v2.patch(), v2.images());
            } catch (const test::FailingAvatarFiles::StoppedHere&) {
            }
            // The name comes from the counting run, which started from the same state and so made
            // its changes in the same order.
            const std::string step = counting.steps.at(static_cast<std::size_t>(k - 1));
            // Checked twice: at once, since the app may read the manifest before anything is
            // tidied, and again after the listing, since tidying moves files too.
            EXPECT_TRUE(missingFrames().empty()) << "step " << k << ": " << step;
            (void)store().listAvatarPoses();
            EXPECT_TRUE(missingFrames().empty()) << "step " << k << ": " << step;
            EXPECT_EQ(manifest()["animations"]["idle"],
                      Json::parse(kRoboManifest)["animations"]["idle"]);
            // What is installed is also in the manifest: the old version or the new one.
            const Json installed = Json::parse(treeOf(robo()).at("poses/everyday/manifest.json"));
            // Yawn is only in the old version and cry only in the new one, so a pack folder of one
            // version beside the manifest of the other is caught here.
            for (const auto& item : installed.at("animations").items()) {
                EXPECT_EQ(manifest()["animations"][item.key()], item.value())
                    << "step " << k << ": " << step << ", " << item.key();
            }
            EXPECT_EQ(test::namesIn(robo() / "poses"), std::vector<std::string>{"everyday"})
                << "step " << k << ": " << step;
            // A reported failure must have undone its changes, while a success must be complete
            // even if one of its changes failed on the way. After a stop there is no result, and
            // the checks above are enough.
            if (result && !result->ok()) {
                EXPECT_EQ(treeOf(robo()), before) << "step " << k << ": " << step;
            } else if (result) {
                EXPECT_EQ(treeOf(robo()), afterNew) << "step " << k << ": " << step;
            }
            // This step puts the new manifest in place, so its failure must be reported as such
            // rather than passed over.
            if (!crash && step == "rename .character.json.tmp -> character.json") {
                ASSERT_TRUE(result.has_value());
                EXPECT_EQ(result->error(), "Could not update character.json: injected failure");
            }
        }
    }
}

TEST_F(PosePackStoreTest, ADeleteWhoseManifestCannotBeWrittenKeepsThePackAndSaysSo) {
    install("user:robo", Pack{"everyday", {"sit"}});
    const auto before = treeOf(robo());
    test::FailingAvatarFiles counting;
    ASSERT_TRUE(AvatarStore(scratch.path(), counting, log)
                    .deleteAvatarPoses("user:robo", std::string("everyday")));
    // The counting run removed the pack, so it is installed again to give the failing run the same
    // start.
    install("user:robo", Pack{"everyday", {"sit"}});
    const auto replace =
        std::find(counting.steps.begin(), counting.steps.end(), "replace character.json");
    ASSERT_NE(replace, counting.steps.end());
    test::FailingAvatarFiles failing;
    // failAt counts changes from 1 and positions in steps start at 0.
    failing.failAt = static_cast<int>(replace - counting.steps.begin()) + 1;
    const Status deleted =
        AvatarStore(scratch.path(), failing, log).deleteAvatarPoses("user:robo", "everyday");
    EXPECT_EQ(deleted.error(), "Could not update character.json: injected failure");
    // Removing the frames while character.json still names them would break the avatar, so a
    // manifest that cannot be written must leave the pack in place.
    EXPECT_EQ(treeOf(robo()), before);
}

TEST_F(PosePackStoreTest, PacksOnBuiltInAvatarsLiveBesideTheirFramesAndAreListedInOrder) {
    const Pack everyday{"everyday", {"sit"}, false};
    // The key is trimmed like an id. No files for tobble were set up, so a built-in avatar is not
    // looked up first, whereas a missing user avatar is refused.
    const auto saved =
        store().saveAvatarPoses(" tobble ", "everyday", everyday.patch(), everyday.images());
    ASSERT_TRUE(saved.ok()) << saved.error();
    EXPECT_EQ(saved->avatarKey, "tobble");
    const fs::path poses = scratch.path() / "avatar-poses";
    EXPECT_EQ(saved->directory, (poses / "tobble" / "everyday").string());
    EXPECT_EQ(treeOf(poses).at("tobble/everyday/manifest.json"), everyday.patch());
    EXPECT_EQ(treeOf(poses).count("tobble/everyday/sit-04.png"), 1u);
    install("tobble", Pack{"action", {"wink"}, false});
    install("Aardvark", Pack{"focus", {"bored"}, false});
    install("user:robo", Pack{"focus", {"bored"}});
    // Stands for an install that was stopped halfway; the listing below must remove it and not
    // report it.
    fs::create_directories(poses / "tobble" / ".focus.incoming");
    fs::create_directories(poses / "tobble" / "no-manifest");

    std::vector<std::string> listed;
    for (const auto& e : store().listAvatarPoses()) {
        listed.push_back(e.avatarKey + "/" + e.packId);
    }
    // The order is that of the key and then the pack, not of installation: action comes before
    // everyday although it was added later. The folder without a manifest is left out.
    EXPECT_EQ(listed, (std::vector<std::string>{"Aardvark/focus", "tobble/action",
                                                "tobble/everyday", "user:robo/focus"}));
    EXPECT_FALSE(fs::exists(poses / "tobble" / ".focus.incoming"));

    // Drops the records of the installs above, so that only the deletes are compared.
    log.records.clear();
    // Five deletes succeed but only two are logged: the first, and the third, which still finds
    // the action pack. The others find nothing to remove and stay silent, even for avatars that do
    // not exist.
    ASSERT_TRUE(store().deleteAvatarPoses("tobble", std::string("everyday")).ok());
    ASSERT_TRUE(store().deleteAvatarPoses("tobble", std::string("everyday")).ok());
    ASSERT_TRUE(store().deleteAvatarPoses("tobble", std::nullopt).ok());
    ASSERT_TRUE(store().deleteAvatarPoses("nobody", std::nullopt).ok());
    ASSERT_TRUE(store().deleteAvatarPoses("user:nobody", std::nullopt).ok());
    // Removing all packs takes the avatar's folder under avatar-poses with it, including the
    // subfolder that had no manifest.
    EXPECT_EQ(test::namesIn(poses), std::vector<std::string>{"Aardvark"});
    EXPECT_EQ(log.messages(),
              (std::vector<std::string>{
                  "[AVATAR] Deleted pose pack \"everyday\" for bundled avatar \"tobble\"",
                  "[AVATAR] Deleted all pose packs for bundled avatar \"tobble\""}));
    // The pack id is checked on deletion as well, since "../x" would otherwise name a folder
    // outside the avatar's own.
    EXPECT_EQ(store().deleteAvatarPoses("Aardvark", std::string("../x")).error(),
              "\"../x\" may only contain letters, numbers, hyphens and underscores");
}

} // namespace
} // namespace tiko::avatars
