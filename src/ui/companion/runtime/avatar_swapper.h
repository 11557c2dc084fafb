#pragma once

#include "runtime_ports.h"
#include "ui/shared/logger/page_logger.h"
#include "ui/shared/page/lifetime.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tiko::ui {

// Loads the avatars the runtime asks for and puts them on screen: an avatar that cannot be
// loaded falls back to "tobble", and a newer request supersedes one still loading. It knows which
// avatar is on screen (not merely asked for), so a fallback never passes for the avatar asked.
class AvatarSwapper {
public:
    // Puts a loaded avatar on screen; fails when its clips cannot be played.
    using Install = std::function<Status(PreparedAvatar)>;
    using Settled = std::function<void()>;

    AvatarSwapper(AvatarSource& source, PageLogSink& sink, std::string shownId, Install install);
    ~AvatarSwapper();
    AvatarSwapper(const AvatarSwapper&) = delete;
    AvatarSwapper& operator=(const AvatarSwapper&) = delete;

    // Loads `id` unless it is already shown (or its fallback is) and no reload is forced.
    // `settled` runs once the avatar question is settled: this request or a newer one that
    // superseded it has been shown or has failed, or nothing needed loading.
    void swap(const std::string& id, bool force, Settled settled = {});

    // The avatar on screen.
    const std::string& shownId() const { return shownId_; }
    // Whether asking for `id` would change nothing: it is on screen, or it was asked for last
    // and could not be loaded, so its fallback stands in for it.
    bool isShowing(const std::string& id) const;
    bool loading() const { return loading_; }

private:
    void finish(const std::string& requested, std::uint64_t token, Result<PreparedAvatar> result);
    void settle();

    AvatarSource& source_;
    PageLogger log_;
    Install install_;
    std::string shownId_;
    std::string standsInFor_; // the id the shown fallback answered
    std::uint64_t token_ = 0;
    bool loading_ = false;
    std::string loadingId_;
    std::vector<Settled> waiting_;
    Lifetime lifetime_;
};

} // namespace tiko::ui
