// The stopwatch of bench/startup.sh: watches the X server for the first
// top-level window to be mapped and then for that window to be painted whole,
// waiting on the server's events without using the CPU in between. It prints
//   ready
//   mapped MICROSECONDS
//   painted MICROSECONDS
// on the wall clock (the same clock as bash's EPOCHREALTIME) and ends.
//   larkpost-window-watch
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

long long wallClockMicroseconds()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

struct Rectangle {
    int left = 0, top = 0, right = 0, bottom = 0;   // right and bottom exclusive

    bool empty() const { return right <= left || bottom <= top; }
    bool contains(const Rectangle& other) const
    {
        return left <= other.left && top <= other.top && right >= other.right && bottom >= other.bottom;
    }
    void unite(const Rectangle& other)
    {
        if (empty()) {
            *this = other;
            return;
        }
        left = std::min(left, other.left);
        top = std::min(top, other.top);
        right = std::max(right, other.right);
        bottom = std::max(bottom, other.bottom);
    }
};

// Where `window` lies on the screen.
Rectangle screenRectangle(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window)
{
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    const Reply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, root, 0, 0), nullptr));
    if (!geometry || !origin)
        return {};
    return {origin->dst_x, origin->dst_y, origin->dst_x + geometry->width, origin->dst_y + geometry->height};
}

} // namespace

int main()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fputs("larkpost-window-watch: no X display\n", stderr);
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (!damage || !damage->present) {
        std::fputs("larkpost-window-watch: the X server has no DAMAGE extension\n", stderr);
        return 1;
    }
    // The server serves DAMAGE requests only to a client that asked its version.
    const Reply<xcb_damage_query_version_reply_t> version(
        xcb_damage_query_version_reply(connection, xcb_damage_query_version(connection, 1, 1), nullptr));

    // Maps of the root's children, and every drawing on the screen: without
    // compositing, the root's damage holds what its children draw.
    const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &events);
    xcb_damage_create(connection, xcb_generate_id(connection), root, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    // The reply proves the server has taken both requests before "ready".
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    std::puts("ready");
    std::fflush(stdout);

    Rectangle window;
    Rectangle painted;
    while (const Reply<xcb_generic_event_t> event{xcb_wait_for_event(connection)}) {
        const int type = event->response_type & 0x7f;
        if (type == XCB_MAP_NOTIFY && window.empty()) {
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
            if (map->override_redirect)
                continue;
            std::printf("mapped %lld\n", wallClockMicroseconds());
            std::fflush(stdout);
            window = screenRectangle(connection, root, map->window);
        } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY && !window.empty()) {
            // The window's own first paint may come in several pieces.
            const auto* notify = reinterpret_cast<const xcb_damage_notify_event_t*>(event.get());
            painted.unite({notify->area.x, notify->area.y, notify->area.x + notify->area.width,
                           notify->area.y + notify->area.height});
            if (painted.contains(window)) {
                std::printf("painted %lld\n", wallClockMicroseconds());
                std::fflush(stdout);
                break;
            }
        }
    }
    xcb_disconnect(connection);
    return 0;
}
