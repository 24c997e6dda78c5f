/*
 * Finds and raises the desktop window of a given process through the X protocol. Each public call
 * opens its own TXAnzeige connection, which the destructor closes on return. The window is the one
 * whose _NET_WM_PID property equals the pid. It is looked up in the window manager's client list
 * when that exists, otherwise among the visible children of the root, topmost first. Activation
 * then either asks the window manager with a _NET_ACTIVE_WINDOW message or maps, raises and
 * focuses the window directly.
 */
#include "shell/F_Zubehoer.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// xcb replies are malloc'd and must be released with free; this owner frees them on every return
// path.
template <typename T>
using TAntwort = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
TAntwort<T> Antwort(T* roh) {
  return TAntwort<T>(roh, &std::free);
}

// One short-lived connection to the display named by DISPLAY.
class TXAnzeige {
 public:
  // With DISPLAY unset or empty the connection stays null. On a connection error it is kept, so
  // the destructor still disconnects it. In both cases FWurzel stays NONE and Bereit() is false.
  TXAnzeige() {
    const char* anzeige = std::getenv("DISPLAY");
    if (!anzeige || !*anzeige) return;
    int nummer = 0;
    FVerbindung = xcb_connect(anzeige, &nummer);
    if (xcb_connection_has_error(FVerbindung)) return;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(FVerbindung));
    // Steps to the screen named in the display string (":0.1" gives screen 1); if there is no such
    // screen, there is no root.
    for (int i = 0; i < nummer && it.rem; ++i) xcb_screen_next(&it);
    if (it.rem) FWurzel = it.data->root;
  }
  ~TXAnzeige() {
    if (FVerbindung) xcb_disconnect(FVerbindung);
  }
  TXAnzeige(const TXAnzeige&) = delete;
  TXAnzeige& operator=(const TXAnzeige&) = delete;

  bool Bereit() const { return FVerbindung && FWurzel != XCB_WINDOW_NONE; }
  xcb_connection_t* Verbindung() const { return FVerbindung; }
  xcb_window_t Wurzel() const { return FWurzel; }

  xcb_atom_t Atom(const char* name) const {
    auto a = Antwort(xcb_intern_atom_reply(
        FVerbindung, xcb_intern_atom(FVerbindung, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    // only_if_exists is 0, so a missing atom is created; a failed request yields XCB_ATOM_NONE.
    return a ? a->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  }

  // A property of 32-bit values; false when the window has none of that type.
  bool Werte32(xcb_window_t fenster, xcb_atom_t eigenschaft, xcb_atom_t typ, std::vector<uint32_t>& werte) const {
    werte.clear();
    auto a = Antwort(xcb_get_property_reply(
        FVerbindung, xcb_get_property(FVerbindung, 0, fenster, eigenschaft, typ, 0, 1 << 16), nullptr));
    if (!a || a->type != typ || a->format != 32) return false;
    // The value length is in bytes, so dividing by 4 gives the number of values.
    const int anzahl = xcb_get_property_value_length(a.get()) / 4;
    const auto* daten = static_cast<const uint32_t*>(xcb_get_property_value(a.get()));
    werte.assign(daten, daten + std::max(anzahl, 0));
    return true;
  }

  qint64 Prozess(xcb_window_t fenster, xcb_atom_t pidAtom) const {
    std::vector<uint32_t> werte;
    // 0 means no pid; only the first value is used.
    return Werte32(fenster, pidAtom, XCB_ATOM_CARDINAL, werte) && !werte.empty() ? qint64(werte[0]) : 0;
  }

  bool Sichtbar(xcb_window_t fenster) const {
    auto a = Antwort(xcb_get_window_attributes_reply(FVerbindung, xcb_get_window_attributes(FVerbindung, fenster),
                                                     nullptr));
    // Only mapped, viewable windows count; override-redirect windows such as menus and tooltips
    // are excluded.
    return a && a->map_state == XCB_MAP_STATE_VIEWABLE && !a->override_redirect;
  }

  // The windows the window manager manages; false without a window manager.
  bool Clientliste(std::vector<uint32_t>& fenster) const {
    return Werte32(FWurzel, Atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, fenster);
  }

  // The children of the root, topmost first.
  std::vector<xcb_window_t> Stapel() const {
    // The server lists children bottom to top; reversing puts the topmost first.
    auto a = Antwort(xcb_query_tree_reply(FVerbindung, xcb_query_tree(FVerbindung, FWurzel), nullptr));
    if (!a) return {};
    const xcb_window_t* kinder = xcb_query_tree_children(a.get());
    std::vector<xcb_window_t> stapel(kinder, kinder + xcb_query_tree_children_length(a.get()));
    return {stapel.rbegin(), stapel.rend()};
  }

  // Waits until the server has handled every request sent so far.
  void Abgleichen() const { std::free(xcb_get_input_focus_reply(FVerbindung, xcb_get_input_focus(FVerbindung), nullptr)); }

 private:
  xcb_connection_t* FVerbindung = nullptr;
  xcb_window_t FWurzel = XCB_WINDOW_NONE;
};

xcb_window_t SucheFenster(const TXAnzeige& x, qint64 pid) {
  // A pid of 0 or less, or a connection without a root, finds nothing.
  if (pid <= 0 || !x.Bereit()) return XCB_WINDOW_NONE;
  const xcb_atom_t pidAtom = x.Atom("_NET_WM_PID");
  if (pidAtom == XCB_ATOM_NONE) return XCB_WINDOW_NONE;
  std::vector<uint32_t> clients;
  if (x.Clientliste(clients)) {
    // Managed windows count also when minimised (then they are unmapped).
    for (const uint32_t f : clients)
      if (x.Prozess(f, pidAtom) == pid) return f;
    // When a client list exists, no match there is final; the stack is not searched.
    return XCB_WINDOW_NONE;
  }
  for (const xcb_window_t f : x.Stapel())
    if (x.Sichtbar(f) && x.Prozess(f, pidAtom) == pid) return f;
  return XCB_WINDOW_NONE;
}

}  // namespace

// XCB_WINDOW_NONE is 0, which gives the 0 for "none".
quint32 FensterVonProzess(qint64 pid) {
  const TXAnzeige x;
  return SucheFenster(x, pid);
}

// The same connection serves both the search and the activation.
bool ProzessfensterNachVorn(qint64 pid) {
  const TXAnzeige x;
  const xcb_window_t fenster = SucheFenster(x, pid);
  if (fenster == XCB_WINDOW_NONE) return false;
  xcb_connection_t* c = x.Verbindung();
  std::vector<uint32_t> clients;
  if (x.Clientliste(clients)) {
    // Ask the window manager; source 2 (a pager) passes its focus guard,
    // and it restores a minimised window.
    xcb_client_message_event_t nachricht{};
    // _NET_ACTIVE_WINDOW goes to the root with the substructure masks so that the window manager
    // receives it. data32[0] is the source indication and data32[1] the timestamp.
    nachricht.response_type = XCB_CLIENT_MESSAGE;
    nachricht.format = 32;
    nachricht.window = fenster;
    nachricht.type = x.Atom("_NET_ACTIVE_WINDOW");
    nachricht.data.data32[0] = 2;
    nachricht.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, x.Wurzel(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&nachricht));
  } else {
    // No window manager: map, raise and focus it ourselves.
    xcb_map_window(c, fenster);
    const uint32_t oben = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(c, fenster, XCB_CONFIG_WINDOW_STACK_MODE, &oben);
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, fenster, XCB_CURRENT_TIME);
  }
  // Needed before the destructor disconnects. True means the requests were processed, not that the
  // window manager complied.
  x.Abgleichen();
  return true;
}
