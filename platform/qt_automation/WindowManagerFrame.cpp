#include "WindowManagerFrame.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace gesnpx {
inline namespace v1 {

namespace {

struct FreeReply {
  void operator()(void* reply) const noexcept { std::free(reply); }
};
template <typename Data>
using Reply = std::unique_ptr<Data, FreeReply>;

xcb_atom_t Atom(xcb_connection_t* x, std::string_view name) {
  const Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
      x, xcb_intern_atom(x, 0, static_cast<std::uint16_t>(name.size()), name.data()), nullptr));
  return atom ? atom->atom : xcb_atom_t{XCB_ATOM_NONE};
}

struct Atoms {
  explicit Atoms(xcb_connection_t* x)
      : supportingWmCheck(Atom(x, "_NET_SUPPORTING_WM_CHECK")),
        activeWindow(Atom(x, "_NET_ACTIVE_WINDOW")),
        frameExtents(Atom(x, "_NET_FRAME_EXTENTS")),
        requestFrameExtents(Atom(x, "_NET_REQUEST_FRAME_EXTENTS")),
        supported(Atom(x, "_NET_SUPPORTED")) {}
  xcb_atom_t supportingWmCheck;
  xcb_atom_t activeWindow;
  xcb_atom_t frameExtents;
  xcb_atom_t requestFrameExtents;
  xcb_atom_t supported;
};

bool HasProperty(xcb_connection_t* x, xcb_window_t window, xcb_atom_t name) {
  const Reply<xcb_get_property_reply_t> property(xcb_get_property_reply(
      x, xcb_get_property(x, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 0), nullptr));
  return property && property->type != XCB_ATOM_NONE;
}

// A property that names one window; XCB_WINDOW_NONE without it.
xcb_window_t WindowProperty(xcb_connection_t* x, xcb_window_t window, xcb_atom_t name) {
  const Reply<xcb_get_property_reply_t> property(xcb_get_property_reply(
      x, xcb_get_property(x, 0, window, name, XCB_ATOM_WINDOW, 0, 1), nullptr));
  if (!property || property->type != XCB_ATOM_WINDOW ||
      xcb_get_property_value_length(property.get()) != sizeof(xcb_window_t)) {
    return XCB_WINDOW_NONE;
  }
  return *static_cast<const xcb_window_t*>(xcb_get_property_value(property.get()));
}

// Whether the manager lists the atom among the conventions it follows.
bool Supports(xcb_connection_t* x, xcb_window_t root, const Atoms& atoms, xcb_atom_t atom) {
  constexpr std::uint32_t kMostAtoms = 1024;
  const Reply<xcb_get_property_reply_t> property(xcb_get_property_reply(
      x, xcb_get_property(x, 0, root, atoms.supported, XCB_ATOM_ATOM, 0, kMostAtoms), nullptr));
  if (!property || property->type != XCB_ATOM_ATOM) {
    return false;
  }
  const auto* first = static_cast<const xcb_atom_t*>(xcb_get_property_value(property.get()));
  const auto* last = first + property->value_len;
  return std::find(first, last, atom) != last;
}

struct Place {
  xcb_window_t root = XCB_WINDOW_NONE;
  xcb_window_t topLevel = XCB_WINDOW_NONE;  // the child of the root that holds the window
};

// Where the window stands in the tree: a manager that frames a window makes the frame the
// root's child, the window its descendant.
Place PlaceOf(xcb_connection_t* x, xcb_window_t window) {
  Place place{XCB_WINDOW_NONE, window};
  while (true) {
    const Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(x, xcb_query_tree(x, place.topLevel), nullptr));
    if (!tree) {
      return {};
    }
    place.root = tree->root;
    if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE) {
      return place;
    }
    place.topLevel = tree->parent;
  }
}

bool Viewable(xcb_connection_t* x, xcb_window_t window) {
  const Reply<xcb_get_window_attributes_reply_t> attributes(
      xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, window), nullptr));
  return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

// Asks the manager for the frame it would give a new window and waits for its answer. The
// manager handles what it is sent in order, so once it answers, what it did before is done:
// the drawing of the frame as that of the active window included.
void WaitForTheManager(xcb_connection_t* x, xcb_window_t root, const Atoms& atoms, int limitMs) {
  const xcb_window_t asking = xcb_generate_id(x);
  xcb_create_window(x, XCB_COPY_FROM_PARENT, asking, root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
  xcb_client_message_event_t request{};
  request.response_type = XCB_CLIENT_MESSAGE;
  request.format = 32;
  request.window = asking;
  request.type = atoms.requestFrameExtents;
  xcb_send_event(x, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&request));
  xcb_flush(x);
  static_cast<void>(
      QTest::qWaitFor([&] { return HasProperty(x, asking, atoms.frameExtents); }, limitMs));
  xcb_destroy_window(x, asking);
  xcb_flush(x);
}

// The window's area with its border, in its parent's coordinates.
QRect OuterArea(xcb_connection_t* x, xcb_window_t window) {
  const Reply<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr));
  if (!geometry) {
    return {};
  }
  const int border = 2 * geometry->border_width;
  return {geometry->x, geometry->y, geometry->width + border, geometry->height + border};
}

}  // namespace

std::optional<QRect> WindowManagerFrame(const QWidget& shown, int limitMs) {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* x = x11 ? x11->connection() : nullptr;
  if (!x) {
    return std::nullopt;
  }
  const auto window = static_cast<xcb_window_t>(shown.winId());
  Place place = PlaceOf(x, window);
  const Atoms atoms(x);
  // A manager that follows the desktop conventions says it runs; with none, nothing frames.
  if (place.root == XCB_WINDOW_NONE ||
      WindowProperty(x, place.root, atoms.supportingWmCheck) == XCB_WINDOW_NONE) {
    return std::nullopt;
  }
  // The manager frames the window, maps the frame, tells the frame's size and activates the
  // window in its own time.
  static_cast<void>(QTest::qWaitFor(
      [&] {
        place = PlaceOf(x, window);
        return place.topLevel != window && Viewable(x, window) &&
               HasProperty(x, window, atoms.frameExtents) &&
               WindowProperty(x, place.root, atoms.activeWindow) == window &&
               shown.isActiveWindow();
      },
      limitMs));
  if (place.topLevel == window || place.topLevel == XCB_WINDOW_NONE) {
    return std::nullopt;
  }
  if (Supports(x, place.root, atoms, atoms.requestFrameExtents)) {
    WaitForTheManager(x, place.root, atoms, limitMs);
  }
  const QRect area = OuterArea(x, place.topLevel);
  return area.isEmpty() ? std::nullopt : std::optional<QRect>(area);
}

}  // namespace v1
}  // namespace gesnpx
