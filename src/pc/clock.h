// SPDX-License-Identifier: MIT
// Time on the emulated PC: 60 frame boundaries a second, the vertical retrace
// the program synchronises with, the idle wait of its polling loops, the pace
// of generations.
#pragma once
#include <cstdint>

namespace pc {

constexpr int kFramesPerSecond = 60;

// Called from every firmware call: presents the display once a frame, then
// lets the front end move pending input in.
void service();

// Nothing is pending: yield the processor until input comes or the front end
// has something to do. Returns how many idle passes of about a millisecond
// the wait stood for, by the time it took (with the rest carried to the next
// wait), so that counts of passes keep their pace: always 1 in virtual time.
// within_passes, when not 0, is how many passes from now the caller has
// something to do: the wait ends by then.
int idle(int within_passes = 0);

// Blocks until the start of the next vertical retrace (port 3DAh, bit 3).
void wait_retrace();

// Waits until the next generation is due at per_second generations a second
// (0: no wait), returning early when a key is waiting or a press is pending.
void pace_generation(int per_second);

// Go's pace, from --speed (generations a second; 0 = as fast as it goes).
void set_go_speed(int per_second);
int go_speed();

uint64_t frames();  // frame boundaries passed since start

void reset_clock();  // power-on state (tests): no frame yet, no pace schedule, speed 60

}  // namespace pc
