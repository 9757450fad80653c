// SPDX-License-Identifier: MIT
// The window front end as the program's entry sees it. The SDL code is a
// module of its own (brindlex-window.so), loaded only when a window opens, so
// that a headless run or a conversion never loads SDL and the libraries under it.
#pragma once
#include <memory>
#include <string>

#include "pc/host.h"

namespace host {

// The module's name. It is looked for beside the program (the build tree),
// then where the install puts it beside the program's bin/: lib/brindlex/, or
// lib/<multiarch>/brindlex/ where the system has a multiarch name (module.cpp).
constexpr const char* kWindowModule = "brindlex-window.so";

// A window of 640 x 400 times scale, or with scale 0 a 4:3 window that the
// picture fills, from the module found beside program_dir; null with the
// reason when the module cannot be loaded or no window can be opened.
std::unique_ptr<Host> open_window(const std::string& program_dir, int scale, std::string& error);

// The module's one entry point, by this name.
using OpenWindowEntry = Host* (*)(int scale, std::string* error);
constexpr const char* kOpenWindowEntry = "brindlex_open_window";

}  // namespace host
