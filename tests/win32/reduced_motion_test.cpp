#include "host/platform/windows/win_reduced_motion.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

// Sets "Show animations in Windows" for this session only, as the Settings app's switch does.
void setAnimations(BOOL on) {
    ASSERT_TRUE(SystemParametersInfoW(SPI_SETCLIENTAREAANIMATION, 0,
                                      reinterpret_cast<void*>(static_cast<UINT_PTR>(on)), 0));
}

} // namespace

TEST(WinReducedMotion, FollowsTheAnimationEffectsSwitch) {
    BOOL before = TRUE;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &before, 0));
    setAnimations(FALSE);
    EXPECT_TRUE(tiko::platform::windows::windowsPrefersReducedMotion());
    setAnimations(TRUE);
    EXPECT_FALSE(tiko::platform::windows::windowsPrefersReducedMotion());
    setAnimations(before);
}
