/*
 * Checks when tokens from guard() expire: after renew(), after end() and after their Lifetime is
 * destroyed.
 */
#include "ui/shared/page/lifetime.h"

#include <gtest/gtest.h>
#include <memory>

using tiko::ui::Lifetime;

namespace {

TEST(Lifetime, EndingExpiresEveryTokenAndRenewingOnlyTheEarlierOnes) {
    Lifetime lifetime;
    const Lifetime::Token first = lifetime.guard();
    EXPECT_TRUE(first);
    lifetime.renew();
    const Lifetime::Token second = lifetime.guard();
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(second);
    EXPECT_FALSE(lifetime.ended());
    lifetime.end();
    EXPECT_TRUE(second.expired());
    // After end() even a newly taken token is expired, whereas renew() lets new ones live.
    EXPECT_TRUE(lifetime.guard().expired());
    EXPECT_TRUE(lifetime.ended());
    EXPECT_TRUE(Lifetime::Token{}.expired());
}

TEST(Lifetime, ATokenOutlivingItsOwnerIsExpired) {
    auto owner = std::make_unique<Lifetime>();
    const Lifetime::Token token = owner->guard();
    owner.reset();
    // Asked after the owner is gone, so the token may not read from it.
    EXPECT_TRUE(token.expired());
}

} // namespace
