// SPDX-License-Identifier: MIT
// The X11 clipboard read whole, for the texts SDL gives up on: an owner
// sends a large selection through the INCR protocol (a property announcing
// the transfer, then one chunk a PropertyNotify), which SDL does not follow.
// A connection and an unmapped window of our own take it, so that no event
// of SDL's window is consumed here.
#include "host/window/x11_clipboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstring>

namespace host::desktop {
namespace {

// How long the owner may keep us waiting for its answer or its next chunk.
constexpr int kPatienceMs = 5000;

class Connection {
 public:
  Connection() : display_(XOpenDisplay(nullptr)) {
    if (!display_) return;
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(display_, window_, PropertyChangeMask);
  }
  ~Connection() {
    if (!display_) return;
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  Display* display() const { return display_; }
  Window window() const { return window_; }
  Atom atom(const char* name) const { return XInternAtom(display_, name, False); }

  // The next event of this window of the given type (and, for a property
  // change, of the property); false when none comes within the patience.
  bool next(int type, Atom property, XEvent& e) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
    for (;;) {
      while (XPending(display_)) {
        XNextEvent(display_, &e);
        if (e.type != type || e.xany.window != window_) continue;
        if (type == PropertyNotify &&
            (e.xproperty.atom != property || e.xproperty.state != PropertyNewValue))
          continue;
        return true;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd p{ConnectionNumber(display_), POLLIN, 0};
      poll(&p, 1, int(left.count()));
    }
  }

 private:
  Display* display_;
  Window window_ = 0;
};

struct Property {
  Atom type = None;
  int format = 0;
  std::string bytes;
};

// The whole of the property, read and deleted (deleting it is what asks an
// INCR owner for the next chunk).
bool take_property(Connection& x, Atom property, Property& out) {
  out = Property{};
  long offset = 0;
  for (;;) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // Lengths and offsets count 32-bit units.
    if (XGetWindowProperty(x.display(), x.window(), property, offset, 1 << 20, False,
                           AnyPropertyType, &type, &format, &items, &after,
                           &data) != Success)
      return false;
    const size_t unit = format == 32 ? sizeof(long) : size_t(format / 8);
    if (data) {
      out.bytes.append(reinterpret_cast<const char*>(data), items * unit);
      XFree(data);
    }
    out.type = type;
    out.format = format;
    if (after == 0) break;
    offset += long(format == 32 ? items : items * unit / 4);
  }
  XDeleteProperty(x.display(), x.window(), property);
  XFlush(x.display());
  return true;
}

}  // namespace

ClipboardRead read_x11_clipboard(size_t limit) {
  ClipboardRead got;
  Connection x;
  if (!x.display()) return got.error = "the X display cannot be opened", got;
  const Atom clipboard = x.atom("CLIPBOARD"), utf8 = x.atom("UTF8_STRING"),
             incr = x.atom("INCR"), property = x.atom("BRINDLEX_CLIPBOARD");
  if (XGetSelectionOwner(x.display(), clipboard) == None) return got;  // no text: empty

  XConvertSelection(x.display(), clipboard, utf8, property, x.window(), CurrentTime);
  XFlush(x.display());
  XEvent e;
  if (!x.next(SelectionNotify, None, e))
    return got.error = "the clipboard's owner did not answer", got;
  // The owner has no text to give.
  if (e.xselection.property == None) return got;

  Property p;
  if (!take_property(x, property, p)) return got.error = "the clipboard's text cannot be read", got;
  if (p.type != incr) {
    got.text = std::move(p.bytes);
    if (got.text.size() > limit) got.text.resize(limit + 1);
    return got;
  }
  // INCR: the owner has been told to start by the deletion; each chunk comes
  // as a new value of the property, and an empty one ends the text. Past the
  // limit the rest is not waited for: one byte more says the text is too long.
  for (;;) {
    if (!x.next(PropertyNotify, property, e))
      return got.text.clear(), got.error = "the clipboard's owner stopped sending", got;
    if (!take_property(x, property, p))
      return got.text.clear(), got.error = "the clipboard's text cannot be read", got;
    if (p.bytes.empty()) break;
    got.text += p.bytes;
    if (got.text.size() > limit) {
      got.text.resize(limit + 1);
      break;
    }
  }
  return got;
}

}  // namespace host::desktop
