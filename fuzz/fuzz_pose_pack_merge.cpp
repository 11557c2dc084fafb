// Installed pose packs merged into a built-in character: each patch arrives as text or as an
// already parsed value. A pack may only add animations, and its frames may only come from
// files directly inside its own folder.

#include "fuzz_support.h"
#include "ui/shared/characters/frame_url.h"
#include "ui/shared/characters/pose_pack_merge.h"

#include <fuzzer/FuzzedDataProvider.h>

using namespace tiko;
using namespace tiko::ui;

namespace {

// Merges one to three fuzzed pose packs into a fixed built-in character and checks what came out.
// builtIn() makes that character once, on first use, and later runs share it as const. The target
// then reads packs from the input, hands them to mergePosePacks together with the built-in, and
// compares the result against both. Its own animations must keep their frames and resolve to the
// same URLs, and each added one must have frames that land directly in some pack's folder.
const LoadedCharacter& builtIn() {
    static const LoadedCharacter character = [] {
        fuzz::NullSink sink;
        PageLogger log("FUZZ", sink);
        const auto doc = ManifestJson::parse(R"({"schemaVersion":2,"id":"tobble",
            "frameSize":{"width":256,"height":256},"movement":{},"name":"Tobble","version":"1",
            "animations":{"idle":{"format":"png-sequence","frames":["idle/001.png"]},
                          "walk":{"format":"png-sequence","frames":["walk/001.png","walk/002.png"]}}})");
        auto manifest = validateManifest(doc, "tobble", log);
        // A failure here means the fixed manifest above no longer passes validation, so no input
        // could be judged against it.
        if (!manifest.ok()) {
            fuzz::fail("the built-in stand-in is valid", manifest.error());
        }
        return LoadedCharacter{manifest.value(), "bundled", [](std::string_view path) {
                                   return builtInFrameUrl("tobble", path);
                               }};
    }();
    return character;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    std::vector<PosePackEntry> packs;
    const int count = in.ConsumeIntegralInRange(1, 3);
    for (int i = 0; i < count; ++i) {
        PosePackEntry pack;
        pack.avatarKey = "tobble";
        // Index and folder go together: pack 0 is "p0" in ".../tobble/p0", pack 1 is "p1" in
        // ".../tobble/p1", so no two packs of a run share a folder.
        pack.packId = "p" + std::to_string(i);
        pack.directory = "/data/avatar-poses/tobble/p" + std::to_string(i);
        pack.modified = "7";
        const bool asText = in.ConsumeBool();
        // The last pack takes whatever is left, so no input bytes go unused. With count 1 the
        // first pack is also the last and gets the whole remainder.
        const std::string text =
            i + 1 == count ? in.ConsumeRemainingBytesAsString() : in.ConsumeRandomLengthString();
        if (asText) {
            pack.manifest = text;
        } else {
            // The host hands some patches over already parsed; those never fail to parse.
            pack.manifest = ManifestJson::parse(text, nullptr, false);
            // With exceptions turned off, parse marks bad text as discarded. Null takes its place,
            // which is a real JSON value that the merge has to cope with.
            if (pack.manifest.is_discarded()) {
                pack.manifest = nullptr;
            }
        }
        packs.push_back(std::move(pack));
    }

    fuzz::NullSink sink;
    PageLogger log("CHARACTER", sink);
    const LoadedCharacter& base = builtIn();
    LoadedCharacter merged;
    try {
        merged = mergePosePacks(base, packs, log);
    } catch (const std::exception& e) {
        fuzz::fail("an exception escaped the merge", e.what());
    }

    // This loop walks the built-in's animations, not the merged ones, so an animation that went
    // missing is caught as well as a changed one.
    for (const NamedAnimation& own : base.manifest.animations.items()) {
        const AnimationEntry* now = merged.manifest.animations.find(own.name);
        fuzz::check(now != nullptr && now->frames == own.entry.frames,
                    "own animations are never replaced", own.name);
        for (const std::string& frame : own.entry.frames) {
            fuzz::check(merged.resolve(frame) == base.resolve(frame),
                        "own frames resolve as before", frame);
        }
    }
    for (const NamedAnimation& added : merged.manifest.animations.items()) {
        // The built-in's own names were checked above; what remains can only have come from a
        // pack.
        if (base.manifest.animations.has(added.name)) {
            continue;
        }
        fuzz::check(!added.entry.frames.empty(), "added animations have frames", added.name);
        for (const std::string& frame : added.entry.frames) {
            const std::string url = merged.resolve(frame);
            const auto file = filePathOf(url);
            // Any pack's folder will do, because the merged entry is not traced back to the pack
            // that brought it.
            bool inOwnFolder = false;
            for (const PosePackEntry& pack : packs) {
                inOwnFolder = inOwnFolder || file.parent_path() == pack.directory;
            }
            // The parent alone is not enough: ".../p0/.." has ".../p0" as its parent path, yet
            // names the folder above. A file in a subfolder, ".../p0/a/1.png", already fails on
            // its parent ".../p0/a".
            fuzz::check(inOwnFolder && file.filename() != ".." && file.filename() != ".",
                        "pack frames lie directly inside a pack folder", url);
        }
    }
    return 0;
}
