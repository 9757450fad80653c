// SPDX-License-Identifier: MIT
// The window and the desktop: files dropped on it and the system
// clipboard, handed to the command level as its requests (desktop/desktop.h).
#pragma once

struct SDL_Window;

namespace host::desktop {

// The clipboard writer installed for the command level, for the window's clipboard.
void install(SDL_Window* window);
// A file dropped on the window: queued for the command level, or ignored
// with a beep inside a command.
void dropped(const char* path);
// Ctrl+C (copy) or Ctrl+V: true when the command level takes it; false
// inside a command, where the key goes to the program as before.
bool clipboard_key(bool copy);

}  // namespace host::desktop
