// SPDX-License-Identifier: MIT
// Drops and the clipboard through SDL: the clipboard's text is read when
// Ctrl+V is pressed and written when the command level has composed the
// cut buffer's RLE.
#include "host/window/sdl_desktop.h"

#include <SDL.h>

#include <cstdio>
#include <string>
#include <utility>

#include "desktop/desktop.h"
#include "desktop/place.h"
#include "interchange/text_lines.h"
#include "pc/speaker.h"
#ifdef BRINDLEX_HAVE_X11
#include <SDL_syswm.h>

#include "host/window/x11_clipboard.h"
#endif

namespace host::desktop {
namespace {

#ifdef BRINDLEX_HAVE_X11
// The window's X connection, when it runs on X11, and the window that owned
// the CLIPBOARD selection after our last copy to it: while it still owns it
// SDL reads the text from itself; any other owner is read here, whole.
Display* x_display = nullptr;
Window x_owner = None;

Window clipboard_owner() {
  return XGetSelectionOwner(x_display, XInternAtom(x_display, "CLIPBOARD", False));
}
#endif

bool write_clipboard(const std::string& text) {
  if (SDL_SetClipboardText(text.c_str()) != 0) return false;
#ifdef BRINDLEX_HAVE_X11
  // A round trip on SDL's own connection: the owner it answers is the one
  // SDL has just made itself.
  if (x_display) x_owner = clipboard_owner();
#endif
  return true;
}

// The clipboard's text; false, with the reason, when it holds text that
// could not be had (an empty clipboard is an empty text).
bool clipboard_text(std::string& text, std::string& error) {
  text.clear();
#ifdef BRINDLEX_HAVE_X11
  // SDL's X11 reading gives nothing for a text sent in pieces (the INCR
  // transfer an owner uses beyond about 1 MiB) and leaves the owner waiting
  // for SDL to take the rest, so another owner's text is read here, whole, up
  // to the most a pattern may be.
  if (x_display && (x_owner == None || clipboard_owner() != x_owner)) {
    ClipboardRead read = read_x11_clipboard(brindlex::kMaxClipboardBytes);
    text = std::move(read.text);
    error = std::move(read.error);
    return error.empty();
  }
#endif
  if (char* t = SDL_GetClipboardText()) {
    text = t;
    SDL_free(t);
  }
  return true;
}

}  // namespace

void install(SDL_Window* window) {
  brindlex::set_clipboard_writer(write_clipboard);
#ifdef BRINDLEX_HAVE_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
    x_display = info.info.x11.display;
#else
  (void)window;
#endif
}

void dropped(const char* path) {
  if (brindlex::desktop_queue({brindlex::DesktopAct::PlaceFile, path})) return;
  pc::beep();
  std::fprintf(stderr, "brindlex: %s is not placed: %s\n", interchange::shown(path).c_str(),
               brindlex::desktop_busy_reason());
}

bool clipboard_key(bool copy) {
  if (!brindlex::at_command_level()) return false;
  if (copy) return brindlex::desktop_queue({brindlex::DesktopAct::GiveText, {}});
  std::string text, error;
  if (!clipboard_text(text, error))
    return brindlex::desktop_queue({brindlex::DesktopAct::TextUnread, error});
  return brindlex::desktop_queue({brindlex::DesktopAct::TakeText, std::move(text)});
}

}  // namespace host::desktop
