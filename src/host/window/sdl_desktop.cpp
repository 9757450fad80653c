// SPDX-License-Identifier: MIT
// Drops and the clipboard through SDL: the clipboard's text is read when
// Ctrl+V is pressed and written when the command level has composed the
// cut buffer's RLE.
#include "host/window/sdl_desktop.h"

#include <SDL.h>

#include <string>

#include "desktop/desktop.h"
#include "pc/speaker.h"

namespace host::desktop {
namespace {

bool write_clipboard(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

std::string clipboard_text() {
  std::string text;
  if (char* t = SDL_GetClipboardText()) {
    text = t;
    SDL_free(t);
  }
  return text;
}

}  // namespace

void install() { brindlex::set_clipboard_writer(write_clipboard); }

void dropped(const char* path) {
  if (!brindlex::desktop_queue({brindlex::DesktopAct::PlaceFile, path})) pc::beep();
}

bool clipboard_key(bool copy) {
  if (!brindlex::at_command_level()) return false;
  if (copy) return brindlex::desktop_queue({brindlex::DesktopAct::GiveText, {}});
  return brindlex::desktop_queue({brindlex::DesktopAct::TakeText, clipboard_text()});
}

}  // namespace host::desktop
