// SPDX-License-Identifier: MIT
// A drag source for the window tests: drops one file on an X window through
// the XDND protocol (enter, position, drop, the selection as text/uri-list,
// finished), as a file manager does. Usage: xdnd_drop WINDOW PATH; exit 0
// when the window has taken the drop, 1 when it refused or never answered.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kVersion = 5;
// Limits each wait for an event, not the whole run: every event that arrives starts the time
// afresh.
constexpr int kTimeoutMs = 5000;

// Set once in main before the helpers below use them.
Display* dpy;
Window source, target;
Atom xdnd_aware, xdnd_enter, xdnd_position, xdnd_status, xdnd_drop, xdnd_finished, xdnd_selection,
    xdnd_action_copy, uri_list;

// Sends one XDND message to the target. The first data word is the source window in each of them,
// so callers pass only the other four. The flush matters because the request could otherwise stay
// in Xlib's output buffer.
void send(Atom type, long l1, long l2, long l3, long l4) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.display = dpy;
  e.xclient.window = target;
  e.xclient.message_type = type;
  e.xclient.format = 32;
  e.xclient.data.l[0] = long(source);
  e.xclient.data.l[1] = l1;
  e.xclient.data.l[2] = l2;
  e.xclient.data.l[3] = l3;
  e.xclient.data.l[4] = l4;
  XSendEvent(dpy, target, False, NoEventMask, &e);
  XFlush(dpy);
}

// The next event, or false when none comes in time.
bool next_event(XEvent& e) {
  // The queue is asked before the socket, since Xlib may already have read an event that poll
  // would no longer report. After poll it is asked again, because readable data need not be a
  // whole event.
  while (!XPending(dpy)) {
    pollfd p{ConnectionNumber(dpy), POLLIN, 0};
    if (poll(&p, 1, kTimeoutMs) <= 0) return false;
  }
  XNextEvent(dpy, &e);
  return true;
}

// The file as a URI: every byte outside the unreserved set percent-encoded.
std::string uri_of(const std::string& path) {
  std::string uri = "file://";
  for (unsigned char c : path) {
    if (std::isalnum(c) || std::strchr("/-._~", c)) {
      uri += char(c);
    } else {
      // Room for the percent sign, two digits and the terminating null.
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      uri += hex;
    }
  }
  return uri + "\r\n";
}

void answer_selection(const XSelectionRequestEvent& r, const std::string& data) {
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.display = dpy;
  reply.xselection.requestor = r.requestor;
  reply.xselection.selection = r.selection;
  reply.xselection.target = r.target;
  reply.xselection.time = r.time;
  // None tells the requestor that the conversion was refused. It stays so for any target other
  // than text/uri-list.
  reply.xselection.property = None;
  if (r.target == uri_list && r.property != None) {
    // The data must be in place before the notify goes out, as the requestor reads the property on
    // receiving it.
    XChangeProperty(dpy, r.requestor, r.property, uri_list, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
    reply.xselection.property = r.property;
  }
  XSendEvent(dpy, r.requestor, False, NoEventMask, &reply);
  XFlush(dpy);
}

int fail(const char* why) {
  std::fprintf(stderr, "xdnd_drop: %s\n", why);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return fail("usage: xdnd_drop WINDOW PATH");
  dpy = XOpenDisplay(nullptr);
  if (!dpy) return fail("no display");
  // Base 0 accepts the window id in decimal or as hexadecimal with 0x.
  target = Window(std::strtoul(argv[1], nullptr, 0));
  const std::string data = uri_of(argv[2]);
  auto atom = [](const char* name) { return XInternAtom(dpy, name, False); };
  xdnd_aware = atom("XdndAware");
  xdnd_enter = atom("XdndEnter");
  xdnd_position = atom("XdndPosition");
  xdnd_status = atom("XdndStatus");
  xdnd_drop = atom("XdndDrop");
  xdnd_finished = atom("XdndFinished");
  xdnd_selection = atom("XdndSelection");
  xdnd_action_copy = atom("XdndActionCopy");
  uri_list = atom("text/uri-list");

  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* version = nullptr;
  // Only the presence of the property is tested; the version in it is not compared with kVersion.
  if (XGetWindowProperty(dpy, target, xdnd_aware, 0, 1, False, AnyPropertyType, &type, &format,
                         &items, &after, &version) != Success ||
      items == 0)
    return fail("the window does not take drops (no XdndAware)");
  XFree(version);

  // Never mapped: it serves as the identity of the source, the owner of the selection and the
  // address for the target's answers.
  source = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
  // Ownership comes before the first message, so the target can ask for the data as soon as it
  // hears of the drag.
  XSetSelectionOwner(dpy, xdnd_selection, source, CurrentTime);

  // The pointer over the middle of the window, in root coordinates.
  XWindowAttributes a;
  XGetWindowAttributes(dpy, target, &a);
  int x = 0, y = 0;
  Window child;
  XTranslateCoordinates(dpy, target, DefaultRootWindow(dpy), a.width / 2, a.height / 2, &x, &y,
                        &child);

  // The version goes in the top byte, 5 giving 0x05000000. The lowest bit stays clear, which says
  // that the types offered are all in this message.
  send(xdnd_enter, long(kVersion) << 24, long(uri_list), None, None);
  // The root position is packed into one word: x = 300 and y = 200 give 300 * 65536 + 200 =
  // 19661000.
  send(xdnd_position, 0, long(x) << 16 | long(y), CurrentTime, long(xdnd_action_copy));
  bool dropped = false;
  // Selection requests are answered whenever they come, before or after the drop. The drop itself
  // waits for the first accepting status, and the dropped flag keeps later ones from sending it
  // again.
  for (XEvent e; next_event(e);) {
    if (e.type == SelectionRequest) {
      answer_selection(e.xselectionrequest, data);
    } else if (e.type == ClientMessage && e.xclient.message_type == xdnd_status && !dropped) {
      // Bit 0 of the second word is the target's consent.
      if (!(e.xclient.data.l[1] & 1)) return fail("the window refused the drop");
      send(xdnd_drop, 0, CurrentTime, 0, 0);
      dropped = true;
    } else if (e.type == ClientMessage && e.xclient.message_type == xdnd_finished) {
      XCloseDisplay(dpy);
      return 0;
    }
  }
  // Reached only when no event came in time; the flag tells which answer was still awaited.
  return fail(dropped ? "no XdndFinished after the drop" : "no XdndStatus from the window");
}
