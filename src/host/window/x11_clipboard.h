// SPDX-License-Identifier: MIT
// The X11 clipboard's text read with Xlib, however large the owner's
// transfer: SDL's own reading gives nothing for a text sent incrementally.
#pragma once
#include <cstddef>
#include <string>

namespace host::desktop {

struct ClipboardRead {
  std::string text;   // at most limit + 1 bytes: one more says it is longer
  std::string error;  // why the text could not be had; empty when it was, or when there is none
};

// The CLIPBOARD selection as UTF-8 text.
ClipboardRead read_x11_clipboard(size_t limit);

}  // namespace host::desktop
