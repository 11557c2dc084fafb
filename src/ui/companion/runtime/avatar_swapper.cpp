/*
 * Turns an avatar request into a load, falls back to the default avatar when that load fails, and
 * installs what arrives. A request that isn't already being loaded takes a fresh token, and a
 * result carrying an older token is dropped. Callbacks gather in one shared list, emptied when the
 * latest request settles, whether it succeeded or failed.
 */
#include "avatar_swapper.h"

#include "ui/shared/characters/avatar_registry.h"

namespace tiko::ui {

AvatarSwapper::AvatarSwapper(AvatarSource& source, PageLogSink& sink, std::string shownId,
                             Install install)
    : source_(source)
    , log_("APP", sink)
    , install_(std::move(install))
    , shownId_(std::move(shownId)) {}

AvatarSwapper::~AvatarSwapper() {
    lifetime_.end();
}

bool AvatarSwapper::isShowing(const std::string& id) const {
    return id == shownId_ || (!standsInFor_.empty() && id == standsInFor_);
}

void AvatarSwapper::swap(const std::string& id, bool force, Settled settled) {
    if (settled) {
        waiting_.push_back(std::move(settled));
    }
    // The callback is already queued, so a repeated request simply joins the load under way.
    if (!force && loading_ && id == loadingId_) {
        return;
    }
    // Taken before the shown check, so a request for the avatar on screen also makes a pending
    // load stale.
    const std::uint64_t token = ++token_;
    if (!force && isShowing(id)) {
        // Nothing to load; a load of another avatar still under way is dropped.
        loading_ = false;
        settle();
        return;
    }
    loading_ = true;
    loadingId_ = id;
    const Lifetime::Token alive = lifetime_.guard();
    auto finish = [this, alive, id, token](Result<PreparedAvatar> result) {
        if (!alive.expired()) {
            this->finish(id, token, std::move(result));
        }
    };
    source_.loadAvatar(id, [this, alive, id, finish](Result<PreparedAvatar> result) {
        if (alive.expired()) {
            return;
        }
        if (result) {
            finish(std::move(result));
            return;
        }
        log_.error("Avatar \"" + id + "\" could not be loaded", PageError{"Error", result.error()});
        if (id == kDefaultAvatarId) {
            finish(Result<PreparedAvatar>::failure(result.error()));
            return;
        }
        log_.warn("Falling back to \"tobble\"");
        source_.loadAvatar(kDefaultAvatarId, finish);
    });
}

void AvatarSwapper::finish(const std::string& requested, std::uint64_t token,
                           Result<PreparedAvatar> result) {
    // loading_ and waiting_ belong to the newer request now, so they stay untouched.
    if (token != token_) {
        log_.warn("Discarding avatar \"" + requested + "\"; a newer request superseded it");
        return;
    }
    loading_ = false;
    if (!result) {
        log_.error("Could not load avatar \"" + requested + "\"; keeping the current one",
                   PageError{"Error", result.error()});
    } else {
        std::string loaded = result.value().id;
        if (install_(std::move(result).value())) {
            shownId_ = std::move(loaded);
            // If "fox" fell back to "tobble", shownId_ is "tobble" and standsInFor_ is "fox";
            // isShowing() then accepts both.
            standsInFor_ = shownId_ == requested ? std::string() : requested;
        }
    }
    settle();
}

void AvatarSwapper::settle() {
    // Moved out first, so a callback may call swap() without disturbing this loop.
    std::vector<Settled> waiting;
    waiting.swap(waiting_);
    for (const Settled& settled : waiting) {
        settled();
    }
}

} // namespace tiko::ui
