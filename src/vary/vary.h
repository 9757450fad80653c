// SPDX-License-Identifier: MIT
// Vary: the pattern experiment runner. A marked pattern is lifted out of the
// universe and tried at every displacement of a marked range, over one or more
// phases of its own evolution, each trial running until the user decides.
#pragma once

namespace brindlex {

struct menu_entry;

extern menu_entry vary_menu[];

void vary();

// The phase count of an answer: a decimal number converted at full width,
// 1 for 0, a negative number or text, and at most 32767.
int vary_phases(const char* answer);

}  // namespace brindlex
