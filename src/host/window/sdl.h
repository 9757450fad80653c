// SPDX-License-Identifier: MIT
// The window front end: an SDL2 window showing display memory with the mouse
// pointer drawn over it, the keyboard and mouse fed to the emulated PC, and
// the speaker's beep as a short tone. Only the sdl*.cpp files see SDL itself;
// they are the module brindlex-window.so, which the program loads (window.h).
#pragma once
#include <memory>
#include <string>

#include "pc/host.h"

namespace host {

// A window of 640 x 400 times scale, or with scale 0 a 4:3 window that the
// picture fills; null with the reason when no window can be opened.
// The module's entry point (window.h) opens it through this name, which must
// not be the program's own open_window: the module resolves against the program.
std::unique_ptr<Host> open_sdl_window(int scale, std::string& error);

}  // namespace host
