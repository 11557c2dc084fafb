#include "duo_rig.h"
#include "ui/companion/duo/pose_substitution.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace tiko::ui;
using namespace tiko::test;

TEST(PoseSubstitution, APackWithThePosePlaysIt) {
    for (const std::string& clip : kTobbleClips) {
        EXPECT_EQ(substitutePose(clip, kTobbleClips), clip);
    }
}

TEST(PoseSubstitution, AMissingPoseFallsBackInOrderThenToIdleThenToTheFirstAnimation) {
    struct Row {
        const char* pose;
        std::vector<std::string> pack;
        const char* played;
    };
    const Row rows[] = {
        {"laugh", {"idle", "wave", "happy"}, "happy"}, // the first fallback, not the pack's order
        {"laugh", {"idle", "wave"}, "wave"},
        {"celebrate", {"walk", "jump", "wave"}, "jump"},
        {"meditate", {"idle", "sit"}, "sit"},     // a fallback that itself has fallbacks
        {"thinking", {"walk", "happy"}, "happy"}, // idle comes first in its list but is missing
        {"cry", {"walk", "idle"}, "idle"},
        {"fly", {"idle", "walk"}, "walk"},
        {"fly", {"sleep"}, "sleep"}, // nothing fits and no idle: the first clip
        {"idle", {"walk", "wave"}, "walk"},
        {"moonwalk", {"idle", "happy"}, "happy"}, // a pose the table does not know
        {"moonwalk", {"walk", "idle"}, "idle"},
        {"wave", {}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pose);
        EXPECT_EQ(substitutePose(row.pose, row.pack), row.played);
    }
}
