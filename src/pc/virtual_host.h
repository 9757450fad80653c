// SPDX-License-Identifier: MIT
// Hosts without a real world: virtual time that idle waits, frame waits and
// pacing waits move on, and a stall guard that turns a wait for input nobody
// gives into pc::Stall. The null host is one; QueueHost feeds queued events.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>

#include "pc/host.h"

namespace host {

// Virtual time in microseconds: an idle wait moves it on by a millisecond, a
// frame wait to the next frame boundary, a pacing wait to its deadline. The
// headless script run keeps its time with one too.
struct VirtualClock {
  void advance_idle() { now += 1000; }
  void advance_to_next_frame();
  void advance_to(uint64_t us) {
    if (us > now) now = us;
  }

  uint64_t now = 0;
};

class VirtualHost : public Host, public VirtualClock {
 public:
  void present() override { ++presents; }
  void poll() override;
  uint64_t now_us() override { return now; }
  void idle(uint64_t = 0) override { advance_idle(); }
  void wait_frame() override { advance_to_next_frame(); }
  void wait_until(uint64_t us) override { advance_to(us); }
  void beep() override { ++beeps; }

  void reset();  // time 0, counters 0

  uint64_t presents = 0, polls = 0, beeps = 0;

 protected:
  // Counts a poll that finds neither a key in the queue nor a press pending;
  // throws pc::Stall after pc::kStallPolls of them in a row.
  void guard_stall();

 private:
  int quiet_polls_ = 0;
};

// The host used while none is installed.
VirtualHost& null_host();

// Each poll runs the next queued action (one a poll), so a routine meets the
// events in order, one each time it asks for input.
class QueueHost : public VirtualHost {
 public:
  void poll() override;
  void reset();  // no actions, time 0, counters 0

  void then(std::function<void()> action);
  void key(uint16_t code);
  void move(int x, int y);
  void down(int button);
  void up(int button);
  void click(int button, int x, int y);  // move, press, release: three actions
  void pause(int polls);                 // polls that bring nothing

  size_t pending() const { return actions_.size(); }

 private:
  std::deque<std::function<void()>> actions_;
};

}  // namespace host
