// SPDX-License-Identifier: MIT
// The PC speaker: every beep is counted and handed to the front end.
#pragma once
#include <cstdint>

namespace pc {

void beep();
uint64_t beeps();
void reset_beeps();

}  // namespace pc
