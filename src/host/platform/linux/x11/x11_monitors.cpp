#include "x11_monitors.h"

#include <cstdlib>
#include <memory>
#include <xcb/randr.h>
#include <xcb/xcb.h>

namespace tiko::platform::x11 {
namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using OwnedReply = std::unique_ptr<T, FreeReply>;

bool hasRandrMonitors(xcb_connection_t* c) {
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_randr_id);
    if (ext == nullptr || ext->present == 0) {
        return false;
    }
    const OwnedReply<xcb_randr_query_version_reply_t> version(
        xcb_randr_query_version_reply(c, xcb_randr_query_version(c, 1, 5), nullptr));
    return version && (version->major_version > 1 ||
                       (version->major_version == 1 && version->minor_version >= 5));
}

} // namespace

std::vector<activity::DisplayRect> monitorsOf(xcb_connection_t* c, std::uint32_t root,
                                              const activity::DisplayRect& screen) {
    std::vector<activity::DisplayRect> monitors;
    if (hasRandrMonitors(c)) {
        const OwnedReply<xcb_randr_get_monitors_reply_t> reply(
            xcb_randr_get_monitors_reply(c, xcb_randr_get_monitors(c, root, 1), nullptr));
        if (reply) {
            for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem > 0;
                 xcb_randr_monitor_info_next(&it)) {
                monitors.push_back({it.data->x, it.data->y, it.data->width, it.data->height});
            }
        }
    }
    if (monitors.empty()) {
        monitors.push_back(screen);
    }
    return monitors;
}

} // namespace tiko::platform::x11
