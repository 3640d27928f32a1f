/*
 * Measures a shown window's client area and the margins its frame adds, where possible by asking
 * the X server directly. With an X connection, ReadFrame leaves the decision to ReadX, which
 * prefers the margins the window manager states and otherwise measures the outermost window around
 * the client; without one, the toolkit's two rectangles are compared. Nothing is cached, so an
 * answer can change from one call to the next. A request that fails, for instance because the
 * window has just gone, counts as no reading.
 */
#include "VisibleFrame.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <cstring>
#include <memory>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace {

// What lies between the outer rectangle and the client area inside it, on each side.
QMargins Between(const QRect& outer, const QRect& client) {
    // QRect's right() and bottom() name the last pixel inside, one less than left plus width, but
    // the offset cancels between two rectangles. An outer one at x 100, 210 wide, ends at 309 and
    // a client at 105, 200 wide, at 304: 5 pixels on either side.
    return QMargins(client.left() - outer.left(), client.top() - outer.top(),
                    outer.right() - client.right(), outer.bottom() - client.bottom());
}

#if QT_CONFIG(xcb)

// xcb allocates replies with malloc and leaves them to the caller, so they must go back through
// free(), not delete.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

// Null without an application object or when Qt runs on a platform other than X11, which can
// happen in a build with xcb too. The connection belongs to Qt and must not be closed here.
xcb_connection_t* Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The window of the widget on the display, or none before it has one: asking for it would
// create it, and a window created early loses the placement its first showing takes.
xcb_window_t NativeWindow(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    return handle && handle->handle() ? static_cast<xcb_window_t>(handle->winId()) : XCB_NONE;
}

// The 1 asks only for an atom that already exists, so looking a name up never creates it. An
// unknown name and a failed request both give XCB_ATOM_NONE.
xcb_atom_t ExistingAtom(xcb_connection_t* connection, const char* name) {
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_window_t Root(xcb_connection_t* connection) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    return screen ? screen->root : XCB_NONE;
}

// Searches the list of features that the window manager publishes on the root window. If either
// name has no atom yet, nobody can have listed it and the property need not be read.
bool StatesFrames(xcb_connection_t* connection) {
    const xcb_atom_t supported = ExistingAtom(connection, "_NET_SUPPORTED");
    const xcb_atom_t extents = ExistingAtom(connection, "_NET_FRAME_EXTENTS");
    if (supported == XCB_ATOM_NONE || extents == XCB_ATOM_NONE)
        return false;
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, Root(connection), supported, XCB_ATOM_ATOM, 0, 4096),
        nullptr));
    // A property that is not set still gets a reply, with format 0, so testing the pointer alone
    // is not enough.
    if (!reply || reply->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes and an atom takes four: 240 bytes are 60 atoms.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i)
        if (atoms[i] == extents)
            return true;
    return false;
}

// What the window manager says its frame adds to the window: left, right, top, bottom.
std::optional<QMargins> StatedFrame(xcb_connection_t* connection, xcb_window_t window) {
    const xcb_atom_t extents = ExistingAtom(connection, "_NET_FRAME_EXTENTS");
    if (extents == XCB_ATOM_NONE)
        return std::nullopt;
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    // Exactly four 32-bit numbers are accepted, so the four reads below stay inside the reply.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    const auto* side = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The property's order is left, right, top, bottom, while QMargins takes left, top, right,
    // bottom: 4, 4, 30, 6 becomes QMargins(4, 30, 4, 6).
    return QMargins(static_cast<int>(side[0]), static_cast<int>(side[2]), static_cast<int>(side[1]),
                    static_cast<int>(side[3]));
}

// The outermost window below the root that holds the window: the manager's frame, or the window
// itself while it has none.
xcb_window_t Outermost(xcb_connection_t* connection, xcb_window_t window, xcb_window_t root) {
    // Climbs one parent per round trip. Managers may nest several windows around the client, so
    // the first parent is not necessarily the whole frame; the last window before the root is.
    for (xcb_window_t at = window;;) {
        const Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, at), nullptr));
        if (!tree)
            return XCB_NONE;
        if (tree->parent == root || tree->parent == XCB_NONE)
            return at;
        at = tree->parent;
    }
}

// A window's rectangle on the screen, its border included when asked.
std::optional<QRect> OnScreen(xcb_connection_t* connection, xcb_window_t window, xcb_window_t root,
                              bool withBorder) {
    // Both requests go out before either reply is awaited, which costs one round trip instead of
    // two.
    const auto geometryCookie = xcb_get_geometry(connection, window);
    const auto placeCookie = xcb_translate_coordinates(connection, window, root, 0, 0);
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, geometryCookie, nullptr));
    const Reply<xcb_translate_coordinates_reply_t> place(
        xcb_translate_coordinates_reply(connection, placeCookie, nullptr));
    if (!geometry || !place)
        return std::nullopt;
    // X gives a window's origin and size inside its border, so the border is added on all four
    // sides: 200 x 100 at (101, 101) with a border of 1 becomes 202 x 102 at (100, 100).
    const QRect inside(place->dst_x, place->dst_y, geometry->width, geometry->height);
    const int border = withBorder ? geometry->border_width : 0;
    return inside.marginsAdded(QMargins(border, border, border, border));
}

std::optional<FrameReading> ReadX(xcb_connection_t* connection, const QWidget& widget,
                                  FrameEvidence evidence) {
    const xcb_window_t window = NativeWindow(widget);
    const xcb_window_t root = Root(connection);
    if (window == XCB_NONE || root == XCB_NONE)
        return std::nullopt;
    const Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr));
    // Viewable means that the window and all its ancestors are mapped; a window inside a frame
    // that is still unmapped gives no reading yet.
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return std::nullopt;
    const std::optional<QRect> client = OnScreen(connection, window, root, false);
    if (!client)
        return std::nullopt;
    // The stated margins come first because the frame window measured further down may include
    // invisible resize borders.
    if (const std::optional<QMargins> stated = StatedFrame(connection, window))
        return FrameReading{*client, *stated};
    // The manager does state frames but has not done so for this window, so a caller who wants
    // only its word is told to wait. For a manager that never states them, measuring is accepted
    // even here.
    if (evidence == FrameEvidence::Stated && StatesFrames(connection))
        return std::nullopt;
    const xcb_window_t frame = Outermost(connection, window, root);
    // The window sits directly below the root: nothing has framed it.
    if (frame == XCB_NONE || frame == window)
        return std::nullopt;
    const std::optional<QRect> outer = OnScreen(connection, frame, root, true);
    if (!outer)
        return std::nullopt;
    return FrameReading{*client, Between(*outer, *client)};
}

#endif

} // namespace

std::optional<FrameReading> ReadFrame(const QWidget& window, FrameEvidence evidence) {
    if (!window.isVisible())
        return std::nullopt;
#if QT_CONFIG(xcb)
    // On X the answer of ReadX is final, even when it is none; the toolkit's rectangles are not
    // used as a fallback.
    if (xcb_connection_t* connection = Connection())
        return ReadX(connection, window, evidence);
#else
    Q_UNUSED(evidence);
#endif
    // Elsewhere the toolkit's own idea of the frame is all there is.
    const QRect client = window.geometry();
    const QRect outer = window.frameGeometry();
    // Equal rectangles mean that the toolkit knows of no frame, which is reported as none rather
    // than as margins of zero.
    if (outer == client)
        return std::nullopt;
    return FrameReading{client, Between(outer, client)};
}

bool PlacedByFrame(const QWidget& window) {
#if QT_CONFIG(xcb)
    xcb_connection_t* connection = Connection();
    const xcb_window_t native = NativeWindow(window);
    if (!connection || native == XCB_NONE)
        return true;
    // The size hints hold the gravity as their eighteenth number, flagged by bit 9 of the first.
    constexpr std::uint32_t gravityGiven = 1u << 9;
    constexpr std::uint32_t staticGravity = 10;
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, native, XCB_ATOM_WM_NORMAL_HINTS,
                                                XCB_ATOM_WM_SIZE_HINTS, 0, 18),
                               nullptr));
    // A missing property or a shorter one without the gravity field counts as no gravity given,
    // hence placement by the frame.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 18 * 4)
        return true;
    const auto* hints = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // Only both together give false: bit 9 (value 512) set in the first number and a gravity of
    // 10. A 10 without the flag is ignored.
    return !(hints[0] & gravityGiven) || hints[17] != staticGravity;
#else
    Q_UNUSED(window);
    return true;
#endif
}

bool TellsOfFrame(const QByteArray& eventType, const void* message, const QWidget& window) {
#if QT_CONFIG(xcb)
    // The type of message depends on this name, so it must be checked before the cast below.
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    xcb_window_t about = XCB_NONE;
    // The top bit marks an event sent by another client, as window managers do with configure
    // notices. Masking it lets 150 count as 22, XCB_CONFIGURE_NOTIFY.
    switch (event->response_type & 0x7f) {
    case XCB_REPARENT_NOTIFY:
        about = reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->window;
        break;
    case XCB_CONFIGURE_NOTIFY:
        about = reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window;
        break;
    case XCB_MAP_NOTIFY:
        about = reinterpret_cast<const xcb_map_notify_event_t*>(event)->window;
        break;
    case XCB_PROPERTY_NOTIFY:
        about = reinterpret_cast<const xcb_property_notify_event_t*>(event)->window;
        break;
    default:
        return false;
    }
    // NativeWindow gives XCB_NONE before the window exists, so an event that names no window must
    // not match it.
    return about != XCB_NONE && about == NativeWindow(window);
#else
    Q_UNUSED(eventType);
    Q_UNUSED(message);
    Q_UNUSED(window);
    return false;
#endif
}

// Accepts any frame as evidence, so the result may include invisible borders while the manager has
// not stated its margins.
QRect VisibleFrameGeometry(const QWidget& window) {
    if (const std::optional<FrameReading> reading = ReadFrame(window))
        return reading->Outer();
    return window.frameGeometry();
}
