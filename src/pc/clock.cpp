// SPDX-License-Identifier: MIT
// Time on the emulated PC, all of it read from the host: frame boundaries at
// 60 a second (each presents the screen once), the idle wait, the vertical
// retrace and the pace of Go.
#include "pc/clock.h"

#include <algorithm>

#include "pc/bios.h"
#include "pc/host.h"
#include "pc/mouse.h"

namespace pc {
namespace {

constexpr uint64_t kSecondUs = 1000000;

host::Host* g_host = nullptr;  // whose clock the frame count follows
uint64_t g_frame = 0;          // the host's frame number at the last present
// The host times at which that frame began and the next one begins: a
// reading between them is in the same frame, found without a division (a
// real one in WebAssembly, at every firmware call).
uint64_t g_frame_begins = 0, g_next_frame_begins = 0;
uint64_t g_frames = 0;

int g_go_speed = 60;
int g_pace_speed = 0;  // the speed the schedule was started for; 0: none
uint64_t g_pace_start = 0, g_paced = 0;
uint64_t g_idle_us = 0;  // idle time not yet counted as a whole pass

uint64_t frame_of(uint64_t us) { return us * kFramesPerSecond / kSecondUs; }
// The first host time of a frame: the least us whose frame_of is frame.
uint64_t frame_begins(uint64_t frame) {
  return (frame * kSecondUs + kFramesPerSecond - 1) / kFramesPerSecond;
}

void follow_frame(host::Host* h, uint64_t frame) {
  g_host = h;
  g_frame = frame;
  g_frame_begins = frame_begins(frame);
  g_next_frame_begins = frame_begins(frame + 1);
}

bool input_pending() { return bios::queued_keys() > 0 || mouse::press_pending(); }

}  // namespace

void service() {
  host::Host& h = host::current();
  const uint64_t now = h.now_us();
  if (&h == g_host && now >= g_frame_begins && now < g_next_frame_begins) return;
  const uint64_t frame = frame_of(now);
  // A new front end, or one whose clock started again, starts the count anew.
  if (&h != g_host || frame < g_frame) return follow_frame(&h, frame);
  if (frame == g_frame) return;
  g_frames += frame - g_frame;
  follow_frame(&h, frame);
  h.present();
}

int idle(int within_passes) {
  host::Host& h = host::current();
  const uint64_t before = h.now_us();
  const uint64_t carried = g_idle_us;
  h.idle(within_passes > 0 ? uint64_t(within_passes) * 1000 - std::min<uint64_t>(carried, 999) : 0);
  const uint64_t after = h.now_us();
  if (after > before) g_idle_us += after - before;
  const int passes = int(g_idle_us / 1000);
  g_idle_us %= 1000;
  return passes;
}

void wait_retrace() {
  host::current().wait_frame();
  service();
}

// Deadlines are counted from the start of the schedule, so that 60 a second
// stays exactly one generation a frame. A virtual clock jumps to the deadline;
// a real host's wait_until returns early when input arrives, and the loop then
// polls it in and ends the wait if it is a key or a press.
void pace_generation(int per_second) {
  if (per_second <= 0) return;
  host::Host& h = host::current();
  uint64_t now = h.now_us();
  if (per_second != g_pace_speed) {
    g_pace_speed = per_second;
    g_pace_start = now;
    g_paced = 0;
  }
  uint64_t deadline = g_pace_start + (g_paced + 1) * kSecondUs / per_second;
  if (now > deadline + kSecondUs / per_second) {
    // Far behind (the program was busy elsewhere): start again from now.
    g_pace_start = now;
    g_paced = 0;
    deadline = now + kSecondUs / per_second;
  }
  ++g_paced;
  for (;;) {
    h.poll();
    if (input_pending()) return;
    now = h.now_us();
    if (now >= deadline) return;
    h.wait_until(deadline);
    service();
  }
}

void set_go_speed(int per_second) { g_go_speed = per_second; }
int go_speed() { return g_go_speed; }

uint64_t frames() { return g_frames; }

void reset_clock() {
  follow_frame(nullptr, 0);
  g_frames = 0;
  g_go_speed = 60;
  g_pace_speed = 0;
  g_pace_start = g_paced = 0;
  g_idle_us = 0;
}

}  // namespace pc
