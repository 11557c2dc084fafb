/*
 * Tests the way from a character's manifest to frames that can be shown. CharacterLoader turns a
 * source into a LoadedCharacter and merges in the pose packs the host lists; AvatarRegistry finds
 * sources by id, keeps a cached list of characters and passes saves and deletes to the host. Each
 * test sets up a FakeAvatarHost and a log capture first, then builds the loader and, where needed,
 * the registry on them. Many problems are meant to be skipped with a warning, so the tests read
 * the log as well as the results.
 */
#include "fake_avatar_host.h"
#include "support/page_log_capture.h"
#include "ui/shared/characters/avatar_registry.h"
#include "ui/shared/characters/character_loader.h"
#include "ui/shared/characters/frame_reader.h"
#include "ui/shared/characters/manifest_builders.h"
#include "ui/shared/characters/pose_catalogue.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>
#include <set>

using namespace tiko::ui;

namespace {

// Reports a load error as a non-fatal failure and returns an empty character, because the fatal
// ASSERT macros cannot be used in a function that returns a value. The test goes on after a
// failure, so callers should check found animations before using them.
LoadedCharacter loadOrFail(CharacterLoader& loader, const CharacterSource& source) {
    CharacterLoadResult r = loader.load(source);
    if (auto* e = std::get_if<CharacterLoadError>(&r)) {
        ADD_FAILURE() << e->message;
        return {};
    }
    return std::get<LoadedCharacter>(r);
}

TEST(BuiltInPack, EachLoadsFromTheEmbeddedResourcesWithAllFrames) {
    struct Row {
        std::string id;
        std::string name;
    };
    for (const Row& row : {Row{"tobble", "Tiko Tobble"}, Row{"wimble", "Tiko Wimble"}}) {
        SCOPED_TRACE(row.id);
        // Host and log are new for each character, so the empty-log check below speaks for this
        // one alone.
        FakeAvatarHost host;
        tiko::test::PageLogCapture log;
        CharacterLoader loader(host, log);
        const LoadedCharacter c = loadOrFail(loader, CharacterLoader::builtInSource(row.id));
        const CharacterManifest& m = c.manifest;
        EXPECT_EQ(c.origin, "bundled");
        EXPECT_EQ(m.id, row.id);
        EXPECT_EQ(m.name, row.name);
        EXPECT_EQ(m.version, "1.0.0");
        EXPECT_EQ(m.frameSize.width, 256);
        EXPECT_EQ(m.defaultScale, 0.5);
        EXPECT_DOUBLE_EQ(m.hitbox.x, 0.218);
        EXPECT_DOUBLE_EQ(m.hitbox.height, 0.942);
        EXPECT_EQ(m.movement.walkSpeed, 70);
        EXPECT_EQ(m.animations.size(), 36u);
        // This animation borrows a frame from the sleep folder instead of having its own, so
        // frames can be shared between animations.
        EXPECT_EQ(m.animations.find("wake")->frames, std::vector<std::string>{"sleep/001.png"});
        EXPECT_FALSE(m.animations.find("wake")->loop);
        for (const PoseDefinition& p : poseCatalogue()) {
            ASSERT_TRUE(m.animations.has(p.id)) << p.id;
            EXPECT_EQ(m.animations.find(p.id)->frames.size(), 4u) << p.id;
        }
        // No warning either: a mismatched id or a skipped animation would show here.
        EXPECT_TRUE(log.lines.empty()) << (log.lines.empty() ? "" : log.lines.front());
        // A set, because shared frames would otherwise be counted more than once; 128 is the
        // number of distinct files across the 36 animations.
        std::set<std::string> urls;
        for (const NamedAnimation& a : m.animations.items()) {
            for (const std::string& f : a.entry.frames) {
                urls.insert(c.resolve(f));
            }
        }
        EXPECT_EQ(urls.size(), 128u);
        // The leading slash is dropped, so the URL does not get a double one.
        EXPECT_EQ(c.resolve("/idle/001.png"), "qrc:/characters/" + row.id + "/idle/001.png");
        // The scope is built without a data folder, which shows that embedded frames can be read
        // without one.
        PackFrameReader reader{AssetScope{}};
        for (const std::string& url : urls) {
            const auto image = reader.read(url, QSize(128, 128));
            ASSERT_TRUE(image.ok()) << url << ": " << image.error();
            EXPECT_EQ(image.value().size(), QSize(128, 128));
        }
        EXPECT_TRUE(reader.read("qrc:/characters/" + row.id + "/thumbnail.png", {}).ok());
    }
}

TEST(BuiltInPack, IconAndSoundsAreEmbedded) {
    const QImage icon(":/icons/tiko-mer-44.png");
    EXPECT_EQ(icon.size(), QSize(44, 44));
    EXPECT_TRUE(icon.hasAlphaChannel());
    for (const char* path : {":/sounds/reminder-chime.wav", ":/sounds/alarm-alert.wav"}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path;
        // A WAV file starts with these four bytes, so an empty or wrongly embedded file fails
        // here.
        EXPECT_EQ(f.read(4), QByteArray("RIFF")) << path;
    }
}

TEST(Loading, ErrorsCarryTheCharacterId) {
    FakeAvatarHost host;
    tiko::test::PageLogCapture log;
    CharacterLoader loader(host, log);
    const auto missing = loader.load(CharacterLoader::builtInSource("nobody"));
    const auto* e = std::get_if<CharacterLoadError>(&missing);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->characterId, "nobody");
    // rfind with position 0 can match at the start alone, which makes this a prefix check. The
    // rest of the message is left open.
    EXPECT_EQ(e->message.rfind("Could not read character manifest: ", 0), 0u) << e->message;

    CharacterSource user{"user:bad", "user", [](std::string_view) { return std::string(); },
                         std::string("{not json"), "bad"};
    const auto bad = loader.load(user);
    ASSERT_TRUE(std::holds_alternative<CharacterLoadError>(bad));
    EXPECT_EQ(std::get<CharacterLoadError>(bad).message.rfind("Manifest is not valid JSON: ", 0),
              0u);
    EXPECT_STREQ(CharacterLoadError::name, "CharacterLoadError");
}

// Builds balanced empty arrays: nested(3) is "[[[]]]".
std::string nested(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// Validation copies and prints nested values level by level, so a document nested thousands
// deep must be refused before it is walked; a number beyond a double is a JSON error too.
TEST(Loading, ManifestsTooDeepOrOutOfRangeAreNotValidJson) {
    // Stops right after the "odd" key with the root and the animations object still open. Each
    // case adds the odd entry and three closing braces: for the entry, for animations and for the
    // root. The valid "idle" entry is there to show later that one odd neighbour does not spoil
    // the document.
    const std::string head = R"({"schemaVersion":2,"id":"u","frameSize":{"width":8,"height":8},)"
                             R"("movement":{},"name":"U","version":"1","animations":{)"
                             R"("idle":{"format":"png-sequence","frames":["i.png"]},"odd":)";
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {head + R"({"format":)" + nested(100000) + "}}}",
         "Manifest is not valid JSON: nested deeper than 64 levels"},
        {head + R"({"format":)" + nested(62) + "}}}", // 65 levels with the three around it
         "Manifest is not valid JSON: nested deeper than 64 levels"},
        {head + R"({"fps":1e400}}})",
         "Manifest is not valid JSON: [json.exception.out_of_range.406] number overflow parsing "
         "'1e400'"},
    };
    FakeAvatarHost host;
    tiko::test::PageLogCapture log;
    CharacterLoader loader(host, log);
    for (const auto& c : cases) {
        CharacterSource user{"user:u", "user", [](std::string_view) { return std::string(); },
                             c.text, "u"};
        const auto r = loader.load(user);
        ASSERT_TRUE(std::holds_alternative<CharacterLoadError>(r)) << c.error;
        // The whole text is compared, including the part that comes from the JSON library, so a
        // change in the library's wording breaks this test.
        EXPECT_EQ(std::get<CharacterLoadError>(r).message, c.error);
    }
    // At the limit the document is still read, and the odd animation only skipped.
    CharacterSource user{"user:u", "user", [](std::string_view) { return std::string(); },
                         head + R"({"format":)" + nested(61) + "}}}", "u"};
    // 61 arrays and the three objects around them make exactly 64 levels. The format is then an
    // array instead of a known name, so this entry is dropped and "idle" stays.
    EXPECT_EQ(loadOrFail(loader, user).manifest.animations.names(),
              std::vector<std::string>{"idle"});
    EXPECT_TRUE(log.contains("uses unsupported format"));
}

// The fixed version "7" is what appears as "?v=7" in the URLs of pack frames.
PosePackEntry pack(const std::string& key, const std::string& id, const std::string& dir,
                   const ManifestJson& manifest) {
    return PosePackEntry{key, id, dir, manifest, "7"};
}

// Makes a patch with a single animation: patchWith("party", {"a.png"}) gives an "animations"
// object whose one key is "party", next to a 10x10 "frameSize".
ManifestJson patchWith(const std::string& pose, std::vector<std::string> frames) {
    return {
        {"animations",
         {{pose, {{"format", "png-sequence"}, {"fps", 4}, {"loop", true}, {"frames", frames}}}}},
        {"frameSize", {{"width", 10}, {"height", 10}}}};
}

TEST(PosePackMerge, NeverReplacesOwnAnimationsAndLaterPacksWin) {
    FakeAvatarHost host;
    // Each entry tries one rule: a pose the character already has, a new pose, the same pose again
    // from a later pack, a pack for another character, and text that is not JSON. The third
    // carries its patch as a JSON string holding the document, which the loader has to parse
    // first.
    host.packs = {
        pack("tobble", "one", "/data/avatar-poses/tobble/one", patchWith("idle", {"idle-01.png"})),
        pack("tobble", "one", "/data/avatar-poses/tobble/one",
             patchWith("party", {"party-01.png", "party-02.png"})),
        pack("tobble", "two", "/data/avatar-poses/tobble/two",
             ManifestJson(patchWith("party", {"p-01.png"}).dump())), // as text
        pack("other", "x", "/data/avatar-poses/other/x", patchWith("extra", {"e.png"})),
        pack("tobble", "broken", "/data/b", ManifestJson("{oops")),
    };
    tiko::test::PageLogCapture log;
    CharacterLoader loader(host, log);
    const LoadedCharacter c = loadOrFail(loader, CharacterLoader::builtInSource("tobble"));
    // The 36 built-in animations plus "party". "idle" adds nothing because it exists already, and
    // the broken pack is passed over without failing the load.
    EXPECT_EQ(c.manifest.animations.size(), 37u);
    EXPECT_FALSE(c.manifest.animations.has("extra"));
    EXPECT_EQ(c.resolve(c.manifest.animations.find("idle")->frames[0]),
              "qrc:/characters/tobble/idle/001.png");
    const AnimationEntry* party = c.manifest.animations.find("party");
    ASSERT_NE(party, nullptr);
    // Pack "one" offered two frames and pack "two" one, so a single frame means the later entry
    // replaced the earlier one whole instead of being joined to it.
    ASSERT_EQ(party->frames.size(), 1u);
    EXPECT_EQ(c.resolve(party->frames[0]), "file:/data/avatar-poses/tobble/two/p-01.png?v=7");
}

TEST(PosePackMerge, PatchEntriesAreValidatedAndCannotTakeOverBuiltInFrames) {
    FakeAvatarHost host;
    // Three entries with different faults: "sneaky" points above the pack folder, "hijack" has too
    // high a rate and a frame named like a built-in one, and "weird" has an unsupported format.
    // The first and last are dropped, while "hijack" is corrected and kept.
    ManifestJson patch = patchWith("sneaky", {"../../escape.png"});
    patch["animations"]["hijack"] = {
        {"format", "png-sequence"}, {"fps", 500}, {"frames", {"idle/001.png"}}};
    patch["animations"]["weird"] = {{"format", "gif"}, {"frames", {"w.gif"}}};
    host.packs = {pack("tobble", "p", "/data/avatar-poses/tobble/p", patch)};
    tiko::test::PageLogCapture log;
    CharacterLoader loader(host, log);
    const LoadedCharacter c = loadOrFail(loader, CharacterLoader::builtInSource("tobble"));
    EXPECT_FALSE(c.manifest.animations.has("sneaky"));
    EXPECT_FALSE(c.manifest.animations.has("weird"));
    EXPECT_TRUE(log.contains("names a frame outside the pack"));
    const AnimationEntry* hijack = c.manifest.animations.find("hijack");
    ASSERT_NE(hijack, nullptr);
    // The rate of 500 is lowered to the limit of 60 rather than causing the entry to be refused.
    EXPECT_EQ(hijack->fps, 60);
    // The patch frame comes from the pack's own folder ...
    EXPECT_EQ(c.resolve(hijack->frames[0]), "file:/data/avatar-poses/tobble/p/001.png?v=7");
    // ... and the built-in frame of the same name is still the built-in one.
    EXPECT_EQ(c.resolve("idle/001.png"), "qrc:/characters/tobble/idle/001.png");
    // The bare file name still leads to the built-in folder too. A merged frame therefore needs a
    // name in the manifest that differs from both "idle/001.png" and "001.png", or it would
    // capture one of them.
    EXPECT_EQ(c.resolve("001.png"), "qrc:/characters/tobble/001.png");
}

TEST(PosePackMerge, PatchNestedTooDeeplyIsSkipped) {
    FakeAvatarHost host;
    const std::string deep =
        R"({"animations":{"deep":{"format":)" + nested(100000) + R"(,"frames":["d.png"]}}})";
    // The deep pack comes first on purpose: "party" can be present only if the loop went on after
    // skipping it. Its patch is passed as text, so the nesting is met when the loader reads it.
    host.packs = {
        pack("tobble", "deep", "/data/avatar-poses/tobble/deep", ManifestJson(deep)),
        pack("tobble", "fine", "/data/avatar-poses/tobble/fine", patchWith("party", {"p.png"})),
    };
    tiko::test::PageLogCapture log;
    CharacterLoader loader(host, log);
    const LoadedCharacter c = loadOrFail(loader, CharacterLoader::builtInSource("tobble"));
    EXPECT_FALSE(c.manifest.animations.has("deep"));
    EXPECT_TRUE(c.manifest.animations.has("party"));
}

TEST(PosePackMerge, FailingPoseListMeansNoPacks) {
    FakeAvatarHost host;
    // A failed pose list is not a load error: the character still loads with its own 36
    // animations.
    host.failPacks = true;
    tiko::test::PageLogCapture log;
    CharacterLoader loader(host, log);
    EXPECT_EQ(
        loadOrFail(loader, CharacterLoader::builtInSource("tobble")).manifest.animations.size(),
        36u);
}

TEST(Registry, IdsAndResolving) {
    EXPECT_TRUE(AvatarRegistry::isUserAvatar("user:cat"));
    EXPECT_FALSE(AvatarRegistry::isUserAvatar("tobble"));
    EXPECT_EQ(AvatarRegistry::userAvatarId("cat"), "user:cat");
    EXPECT_EQ(AvatarRegistry::directoryName("user:cat"), "cat");
    // An id without the "user:" prefix comes back unchanged, so the call can be repeated on its
    // own result.
    EXPECT_EQ(AvatarRegistry::directoryName("cat"), "cat");

    FakeAvatarHost host;
    // The manifest is just an empty object, and resolving still yields a source. The version "42"
    // ends up in the frame URL.
    host.avatars = {{"cat", "/data/avatars/cat", "{}", "42"}};
    tiko::test::PageLogCapture log;
    CharacterLoader loader(host, log);
    AvatarRegistry registry(host, loader, log);
    const auto builtIn = registry.resolve("tobble");
    ASSERT_TRUE(builtIn.has_value());
    EXPECT_EQ(builtIn->origin, "bundled");
    const auto cat = registry.resolve("user:cat");
    ASSERT_TRUE(cat.has_value());
    // The manifest inside the folder uses the bare id, so the expected id has no "user:" prefix.
    EXPECT_EQ(cat->expectedId, "cat");
    EXPECT_EQ(cat->resolver("idle.png"), "file:/data/avatars/cat/idle.png?v=42");
    // An id whose folder the host no longer lists gives no source, plus a warning that names the
    // bare id.
    EXPECT_FALSE(registry.resolve("user:gone").has_value());
    EXPECT_TRUE(log.contains("[CHARACTER] Imported avatar \"gone\" is no longer on disk"));
}

TEST(Registry, ListsBuiltInThenLoadableUserAvatars) {
    FakeAvatarHost host;
    // A manifest of the smaller kind: one still image in place of animations. From that single
    // "idle" still the character gets 12 slots, as checked below.
    const std::string good = R"({"schemaVersion":2,"id":"cat","name":"Cat","version":"1",
        "frameSize":{"width":96,"height":96},"movement":{},"thumbnail":"idle.png",
        "stills":{"idle":"idle.png"}})";
    host.avatars = {{"cat", "/data/avatars/cat", good, "1"},
                    {"junk", "/data/avatars/junk", "[]", "1"}};
    host.packs = {pack("tobble", "p", "/d", patchWith("party", {"a.png"}))};
    tiko::test::PageLogCapture log;
    CharacterLoader loader(host, log);
    AvatarRegistry registry(host, loader, log);
    const auto& list = registry.list();
    // Two built-in characters and "cat". The "junk" manifest is an array instead of an object, so
    // that avatar is left out with a warning and the list itself does not fail.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].id, "tobble");
    EXPECT_EQ(list[0].name, "Tiko Tobble");
    EXPECT_EQ(list[0].thumbnailUrl, "qrc:/characters/tobble/thumbnail.png");
    EXPECT_EQ(list[0].slotNames.size(), 37u);
    // Poses merged from packs come after the character's own, which the pop_back below relies on.
    EXPECT_EQ(list[0].slotNames.back(), "party");
    // The pose pack belongs to tobble alone.
    EXPECT_EQ(list[1].id, "wimble");
    EXPECT_EQ(list[1].name, "Tiko Wimble");
    EXPECT_EQ(list[1].origin, "bundled");
    EXPECT_EQ(list[1].thumbnailUrl, "qrc:/characters/wimble/thumbnail.png");
    std::vector<std::string> tobbleOwn = list[0].slotNames;
    tobbleOwn.pop_back();
    // With "party" removed, both built-in characters must offer the same slots in the same order.
    EXPECT_EQ(list[1].slotNames, tobbleOwn);
    EXPECT_EQ(list[2].id, "user:cat");
    EXPECT_EQ(list[2].origin, "user");
    EXPECT_EQ(list[2].thumbnailUrl, "file:/data/avatars/cat/idle.png?v=1");
    EXPECT_EQ(list[2].slotNames.size(), 12u);
    EXPECT_TRUE(log.contains("Imported avatar \"junk\" could not be loaded; hiding it"));

    // Cached until refreshed or changed.
    host.avatars.clear();
    // The host's list is empty by now, so three entries can come only from the cache; passing true
    // asks the host again and leaves the two built-in ones.
    EXPECT_EQ(registry.list().size(), 3u);
    EXPECT_EQ(registry.list(true).size(), 2u);
    host.failAvatars = true;
    ASSERT_TRUE(registry.deleteUserAvatar("user:cat").ok());
    // The host is given the folder name, without the "user:" prefix.
    EXPECT_EQ(host.deleted, std::vector<std::string>{"cat"});
    // Deleting dropped the cache, so this call asks the host again and meets the failure. The
    // count of two would also fit an old cache; the warning checked next is what proves the new
    // attempt.
    EXPECT_EQ(registry.list().size(), 2u);
    EXPECT_TRUE(log.contains("Could not list imported avatars"));
}

TEST(Registry, UnreadableIndexFallsBackToTobble) {
    FakeAvatarHost host;
    tiko::test::PageLogCapture log;
    CharacterLoader loader(host, log);
    // Fails for the index alone and passes other paths to the real reader, so Tobble's own
    // manifest can still be read for the fallback list.
    AvatarRegistry registry(host, loader, log, [](const std::string& path) {
        if (path == ":/characters/index.json") {
            return tiko::Result<std::string>::failure("gone");
        }
        return readResourceText(path);
    });
    const auto& list = registry.list();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].id, "tobble");
    EXPECT_EQ(list[0].slotNames.size(), 36u);
    EXPECT_TRUE(log.contains("[CHARACTER] Could not read the bundled avatar index"));

    host.failPacks = true;
    // The host has no packs in this test anyway, so the empty result says little by itself; the
    // warning shows that the failure was noticed.
    EXPECT_TRUE(registry.listInstalledPosePacks().empty());
    EXPECT_TRUE(log.contains("Could not list installed pose packs"));
}

TEST(Registry, SavesSendTwoSpaceJsonAndDropTheCachedList) {
    FakeAvatarHost host;
    tiko::test::PageLogCapture log;
    CharacterLoader loader(host, log);
    AvatarRegistry registry(host, loader, log);
    // This first call also fills the cache. Without it, the larger count after the save would not
    // show that saving drops the cached list.
    const std::size_t builtIn = registry.list().size();
    // The fake records saves but does not add them to its list, so the test puts in the entry that
    // a real save would leave behind.
    host.avatars = {{"cat", "/data/avatars/cat",
                     buildStillAvatarManifest("cat", "Cat", {{"idle", "png"}}).value().dump(),
                     "1"}};

    const auto id = registry.saveStillAvatar("cat", "Cat", {{"idle", "png", "..."}});
    ASSERT_TRUE(id.ok()) << id.error();
    EXPECT_EQ(id.value(), "user:cat");
    ASSERT_EQ(host.savedManifests.size(), 1u);
    // The part before the bar comes from the fake. After it, the text pins both the two-space
    // indent and "schemaVersion" as the first key.
    EXPECT_EQ(host.savedManifests[0].rfind("cat|{\n  \"schemaVersion\": 2,\n", 0), 0u);
    EXPECT_EQ(registry.list().size(), builtIn + 1); // the cache was dropped

    // The "idle" slot is the one the message calls "Normal"; a "happy" image alone is not enough.
    EXPECT_EQ(registry.saveStillAvatar("dog", "Dog", {{"happy", "png", "..."}}).error(),
              "An avatar needs at least a \"Normal\" image.");
    host.failSave = "Could not write the avatar: disk full";
    // The images are valid this time, so the save reaches the host, and its error text comes back
    // unchanged.
    EXPECT_EQ(registry.saveStillAvatar("dog", "Dog", {{"idle", "png", "..."}}).error(),
              "Could not write the avatar: disk full");

    // failSave is still set, but the fake applies it to avatar saves alone, so this pose pack save
    // goes through.
    ASSERT_TRUE(registry
                    .savePosePack("user:cat", "action",
                                  [](const std::string&, int) { return true; }, 64, 64, {})
                    .ok());
    EXPECT_NE(host.savedManifests.back().find("\"poses/action/peek-01.png\""), std::string::npos);
    EXPECT_EQ(registry.savePosePack("tobble", "bogus", nullptr, 1, 1, {}).error(),
              "Unknown pose pack id: bogus");
}

} // namespace
