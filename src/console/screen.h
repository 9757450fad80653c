// SPDX-License-Identifier: MIT
// The screen's layout as far as the console draws on it: whether the zoomed
// magnifier fills the screen, whether the wide universe is on display, and so
// whether the magnifier and the message line beside and under it are shown.
#pragma once
#include <cstdint>

namespace brindlex {

extern int16_t zoom_on, wide_on;

// The wide universe covers the magnifier's place and the message line, unless
// the zoomed magnifier is the whole screen; both are shown or neither.
inline bool mag_shown() { return zoom_on || !wide_on; }

// The views off, no shortcut pending, the mouse as before m_init.
void reset_console();

}  // namespace brindlex
