// SPDX-License-Identifier: MIT
// The front end in use, and the hosts of tests and headless runs: virtual time
// and the stall guard (the null host), and a host that plays queued events.
#include "pc/host.h"

#include <string>

#include "pc/bios.h"
#include "pc/clock.h"
#include "pc/mouse.h"
#include "pc/virtual_host.h"

namespace host {
namespace {
// Routes the emulated PC's requests to whichever host is installed, falling back to one shared
// virtual host. Virtual hosts keep time as a number that moves only when a wait asks for it, and
// count quiet polls so that a wait without input ends in an exception. The queued variant runs one
// stored action per poll and falls back on that guard once its queue is empty.
Host* g_installed = nullptr;
}

void install(Host* h) { g_installed = h; }

Host& current() { return g_installed ? *g_installed : null_host(); }

VirtualHost& null_host() {
  static VirtualHost h;
  return h;
}

void VirtualHost::poll() {
  ++polls;
  guard_stall();
}

void VirtualHost::guard_stall() {
  if (pc::bios::queued_keys() > 0 || pc::mouse::press_pending()) {
    quiet_polls_ = 0;
    return;
  }
  // The throw comes on quiet poll 100001 in a row; clearing the count first gives a caller that
  // catches it a full allowance again.
  if (++quiet_polls_ > pc::kStallPolls) {
    quiet_polls_ = 0;
    throw pc::Stall("a routine waited for input that never came (" +
                    std::to_string(pc::kStallPolls) + " polls without a key or a press)");
  }
}

void VirtualClock::advance_to_next_frame() {
  constexpr uint64_t second = 1000000;
  uint64_t next = now * pc::kFramesPerSecond / second + 1;
  // Rounds up: at 60 frames a second, time 0 goes to 16667, whereas 16666 would still count as
  // frame 0 and the next wait would stick there.
  now = (next * second + pc::kFramesPerSecond - 1) / pc::kFramesPerSecond;
}

void VirtualHost::reset() {
  now = presents = polls = beeps = 0;
  quiet_polls_ = 0;
}

void QueueHost::poll() {
  ++polls;
  if (actions_.empty()) {
    guard_stall();
    return;
  }
  // Taken off the queue before it runs, so an action may itself queue more or clear the queue.
  std::function<void()> action = std::move(actions_.front());
  actions_.pop_front();
  action();
}

void QueueHost::reset() {
  VirtualHost::reset();
  actions_.clear();
}

void QueueHost::then(std::function<void()> action) { actions_.push_back(std::move(action)); }

void QueueHost::key(uint16_t code) {
  then([code] { pc::bios::push_key(code); });
}

void QueueHost::move(int x, int y) {
  then([x, y] { pc::mouse::host_move(x, y); });
}

void QueueHost::down(int button) {
  then([button] { pc::mouse::host_button(button, true); });
}

void QueueHost::up(int button) {
  then([button] { pc::mouse::host_button(button, false); });
}

void QueueHost::click(int button, int x, int y) {
  move(x, y);
  down(button);
  up(button);
}

void QueueHost::pause(int polls) {
  for (int i = 0; i < polls; ++i) then([] {});
}

}  // namespace host
