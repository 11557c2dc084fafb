/*
 * Turns a character source into a validated manifest, paired with the resolver that locates the
 * pack's files. The manifest text comes from the source itself or through the reader, then passes
 * a nesting check, the JSON parser and validateManifest in that order. A failure in any of these
 * steps ends the load with a CharacterLoadError. Sources of origin "bundled" go on to ask the host
 * for pose packs and merge in those filed under their id.
 */
#include "ui/shared/characters/character_loader.h"

#include "base/json_depth.h"
#include "ui/shared/characters/frame_url.h"
#include "ui/shared/characters/pose_pack_merge.h"

#include <QFile>

namespace tiko::ui {

Result<std::string> readResourceText(const std::string& resourcePath) {
    QFile file(QString::fromStdString(resourcePath));
    if (!file.open(QIODevice::ReadOnly)) {
        return Result<std::string>::failure(file.errorString().toStdString());
    }
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

CharacterLoader::CharacterLoader(AvatarHost& host, PageLogSink& sink, PackFileReader reader)
    : host_(host)
    , log_("CHARACTER", sink)
    , reader_(std::move(reader)) {}

CharacterSource CharacterLoader::builtInSource(const std::string& id) {
    // The resolver captures the id by value because it outlives this call. With no manifest text
    // given, load fetches character.json through the reader.
    return CharacterSource{id, "bundled",
                           [id](std::string_view path) { return builtInFrameUrl(id, path); },
                           std::nullopt, id};
}

CharacterLoadResult CharacterLoader::load(const CharacterSource& source) {
    auto fail = [&](std::string message) {
        return CharacterLoadError{source.id, std::move(message)};
    };
    std::string text;
    if (source.manifestText) {
        text = *source.manifestText;
    } else {
        const auto read = reader_(resourcePathOf(source.resolver("character.json")));
        if (!read.ok()) {
            return fail("Could not read character manifest: " + read.error());
        }
        text = read.value();
    }
    // Runs before the parser, so text nested past the limit is refused without building a document
    // from it.
    if (json_depth::textTooDeep(text)) {
        return fail("Manifest is not valid JSON: nested deeper than " +
                    std::to_string(json_depth::kMaxDepth) + " levels");
    }
    ManifestJson doc;
    try {
        doc = ManifestJson::parse(text);
    } catch (const nlohmann::json::exception& e) {
        return fail(std::string("Manifest is not valid JSON: ") + e.what());
    }
    auto manifest = validateManifest(doc, source.expectedId, log_);
    if (!manifest.ok()) {
        return fail(manifest.error());
    }
    LoadedCharacter character{std::move(manifest).value(), source.origin, source.resolver};
    if (source.origin != "bundled") {
        return character;
    }
    std::vector<PosePackEntry> mine;
    // A failed listing is not an error here: the character then loads with only its own
    // animations.
    if (auto packs = host_.listAvatarPoses(); packs.ok()) {
        for (const PosePackEntry& p : packs.value()) {
            if (p.avatarKey == source.id) {
                mine.push_back(p);
            }
        }
    }
    // Built before character is moved into the merge below.
    const std::string title =
        "Loaded character \"" + character.manifest.name + "\" v" + character.manifest.version;
    if (mine.empty()) {
        log_.info(title);
        return character;
    }
    character = mergePosePacks(std::move(character), mine, log_);
    nlohmann::json names = character.manifest.animations.names();
    log_.info(title + " with " + std::to_string(mine.size()) + " pose pack(s)", names);
    return character;
}

} // namespace tiko::ui
