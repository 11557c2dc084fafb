/*
 * Turns what an importer knows about its images into manifest JSON, without touching the images
 * themselves. The two avatar builders collect the usable images in an AnimationList, have
 * fillInBaseSlots complete it, and put their own fields on top of the shared header. The pose pack
 * builder writes only a patch with animations and a frame size, taking speed and looping from the
 * pose catalogue. File names are made up here, so the images have to be saved under exactly these
 * names.
 */
#include "ui/shared/characters/manifest_builders.h"

#include "ui/shared/characters/pose_catalogue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tiko::ui {
namespace {

// Keeps three decimals in the document: 0.234375 becomes 234.375, is rounded to 234 and ends as
// 0.234.
double round3(double v) {
    return std::round(v * 1000.0) / 1000.0;
}

std::string twoDigits(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

ManifestJson header(const std::string& directoryName, const std::string& displayName) {
    ManifestJson m;
    m["schemaVersion"] = 2;
    m["id"] = directoryName;
    m["name"] = displayName;
    m["version"] = "1.0.0";
    m["author"] = "Imported by the user";
    m["license"] = "Supplied by the user";
    return m;
}

ManifestJson entryJson(const AnimationEntry& e) {
    return ManifestJson{
        {"format", e.format}, {"fps", e.fps}, {"loop", e.loop}, {"frames", e.frames}};
}

} // namespace

// Walks the base slots rather than the images, so the stills come out in slot order whatever order
// the images arrive in. An image for an unknown slot is ignored, and of two images for one slot
// the first wins.
Result<ManifestJson>
buildStillAvatarManifest(const std::string& directoryName, const std::string& displayName,
                         const std::vector<std::pair<std::string, std::string>>& images) {
    std::vector<std::pair<std::string, std::string>> stills;
    AnimationList present;
    for (const std::string& slot : baseSlots()) {
        for (const auto& [s, ext] : images) {
            if (s == slot) {
                const std::string file = slot + "." + ext;
                stills.emplace_back(slot, file);
                present.set(slot, AnimationEntry{"png-sequence", {file}, 1, true});
                break;
            }
        }
    }
    if (!present.has("idle")) {
        return Result<ManifestJson>::failure("An avatar needs at least a \"Normal\" image.");
    }
    // Serves only as a check here: the manifest lists the images that were supplied, not the slots
    // filled in from them.
    if (!fillInBaseSlots(present)) {
        return Result<ManifestJson>::failure("These images could not be made into an avatar.");
    }
    ManifestJson m = header(directoryName, displayName);
    // The list cannot be empty at this point, because a missing idle image has already ended the
    // call.
    m["thumbnail"] = stills.front().second;
    m["frameSize"] = {{"width", 96}, {"height", 96}};
    m["defaultScale"] = 1;
    m["facing"] = "right";
    m["anchor"] = {{"x", 0.5}, {"y", 0.96}};
    m["hitbox"] = {{"x", 0.12}, {"y", 0.06}, {"width", 0.76}, {"height", 0.9}};
    m["movement"] = {{"walkSpeed", 55}, {"runSpeed", 120}};
    ManifestJson s = ManifestJson::object();
    for (const auto& [slot, file] : stills) {
        s[slot] = file;
    }
    m["stills"] = s;
    return m;
}

Result<ManifestJson> buildSheetAvatarManifest(const SheetAvatarInput& in) {
    struct Row {
        const char* slot;
        int fps;
    };
    const Row rows[] = {{"idle", 6}, {"walk", 8}, {"wave", 6}};
    const char* singles[] = {"jump",      "fall",  "land",    "happy",
                             "surprised", "drink", "dragged", "sleep"};
    AnimationList present;
    for (int r = 0; r < 3; ++r) {
        AnimationEntry e{"png-sequence", {}, double(rows[r].fps), true};
        for (int c = 0; c < 8; ++c) {
            if (in.filled[std::size_t(r * 8 + c)]) {
                // The number is the cell's column, not a running count, so blanks leave gaps: with
                // cells 0 and 2 filled, idle gets idle-01.png and idle-03.png. Cell 10 is row 1,
                // column 2, hence walk-03.png.
                e.frames.push_back(std::string(rows[r].slot) + "-" + twoDigits(c + 1) + ".png");
            }
        }
        // A row with no filled cell is left out entirely, so that fillInBaseSlots sees the slot as
        // missing instead of as an animation without frames.
        if (!e.frames.empty()) {
            present.set(rows[r].slot, std::move(e));
        }
    }
    for (int i = 0; i < 8; ++i) {
        if (in.filled[std::size_t(24 + i)]) {
            present.set(
                singles[i],
                AnimationEntry{"png-sequence", {std::string(singles[i]) + ".png"}, 1, true});
        }
    }
    const auto filled = fillInBaseSlots(present);
    if (!filled) {
        return Result<ManifestJson>::failure("The first row of that sheet came out blank, so there "
                                             "is no standing pose to build on.");
    }
    ManifestJson m = header(in.directoryName, in.displayName);
    const AnimationEntry* idle = present.find("idle");
    // Uses the first frame that was really filled: when cell 0 is blank and cell 1 is not, this is
    // idle-02.png.
    m["thumbnail"] = idle ? idle->frames.front() : std::string("idle-01.png");
    m["frameSize"] = {{"width", in.cellWidth}, {"height", in.cellHeight}};
    // Scales the cell to a height of 120: a cell 208 high gets 120 / 208, rounded to 0.577. The
    // test on the height avoids a division by zero.
    m["defaultScale"] = in.cellHeight > 0 ? round3(120.0 / in.cellHeight) : 1.0;
    m["facing"] = "right";
    m["anchor"] = {{"x", 0.5}, {"y", std::clamp(in.baseline.value_or(0.94), 0.5, 1.0)}};
    if (in.contentBounds && in.cellWidth > 0 && in.cellHeight > 0) {
        const ContentBounds& b = *in.contentBounds;
        const double cw = in.cellWidth;
        const double ch = in.cellHeight;
        // The box becomes a fraction of the cell with a margin of 0.02 on each side, hence 0.04 on
        // the size. In a cell 100 wide, content from 20 to 80 gives x 0.18 and width 0.64. Very
        // thin content is widened to 0.1.
        const double x = std::clamp(b.left / cw - 0.02, 0.0, 1.0);
        const double y = std::clamp(b.top / ch - 0.02, 0.0, 1.0);
        const double w = std::max(0.1, std::clamp((b.right - b.left) / cw + 0.04, 0.0, 1.0));
        const double h = std::max(0.1, std::clamp((b.bottom - b.top) / ch + 0.04, 0.0, 1.0));
        m["hitbox"] = {
            {"x", round3(x)}, {"y", round3(y)}, {"width", round3(w)}, {"height", round3(h)}};
    } else {
        m["hitbox"] = {{"x", 0.15}, {"y", 0.05}, {"width", 0.7}, {"height", 0.92}};
    }
    m["movement"] = {{"walkSpeed", 55}, {"runSpeed", 120}};
    ManifestJson animations = ManifestJson::object();
    // Reads the completed list, not `present`, so slots that were filled in get their entries too.
    for (const NamedAnimation& a : filled->items()) {
        animations[a.name] = entryJson(a.entry);
    }
    m["animations"] = animations;
    return m;
}

Result<ManifestJson> buildPosePackPatch(const std::string& packId,
                                        const std::function<bool(const std::string&, int)>& hasCell,
                                        int cellWidth, int cellHeight, bool forUserAvatar,
                                        PageLogger& log) {
    const PosePackDefinition* pack = findPosePack(packId);
    if (!pack) {
        return Result<ManifestJson>::failure("Unknown pose pack id: " + packId);
    }
    ManifestJson animations = ManifestJson::object();
    for (const std::string& poseId : pack->poses) {
        bool complete = true;
        for (int f = 0; f < kPoseFrameCount; ++f) {
            // Once one frame is missing, hasCell is not asked about the rest of this pose.
            complete = complete && hasCell(poseId, f);
        }
        if (!complete) {
            log.warn("Skipping incomplete pose \"" + poseId + "\" in pack \"" + packId + "\"");
            // Only this pose is dropped. If none is complete, the patch still succeeds, with an
            // empty animations object.
            continue;
        }
        // Used without a null check, so each pose id listed in a pack must also be in the
        // catalogue.
        const PoseDefinition* pose = findPose(poseId);
        AnimationEntry e{"png-sequence", {}, double(pose->fps), pose->loop};
        for (int f = 1; f <= kPoseFrameCount; ++f) {
            const std::string file = poseId + "-" + twoDigits(f) + ".png";
            // For a user avatar the name is relative to the avatar's folder, as in
            // "poses/everyday/sit-01.png"; otherwise it is just "sit-01.png". Cells count from 0
            // but file names from 1.
            e.frames.push_back(forUserAvatar ? "poses/" + packId + "/" + file : file);
        }
        animations[poseId] = entryJson(e);
    }
    ManifestJson patch;
    patch["animations"] = animations;
    patch["frameSize"] = {{"width", cellWidth}, {"height", cellHeight}};
    return patch;
}

} // namespace tiko::ui
