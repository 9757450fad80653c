// SPDX-License-Identifier: MIT
// The zoomed and the wide views.
#pragma once

namespace brindlex {

void zoom(int on);
void wide(int on);
void norm2zoom();
void zoom2norm();

// lifechrs and lifecols of the normal (off) or the wide (on) universe.
void set_wide_geometry(int on);
// Clears cell columns 199 to 319 of all 200 pixel rows of the image lifeseg
// names: everything right of the normal universe, its border column included.
void clear_right_strip();

}  // namespace brindlex
