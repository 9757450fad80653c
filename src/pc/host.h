// SPDX-License-Identifier: MIT
// What the emulated PC needs from the real world, declared on the PC's side
// as a platform port declares its few platform functions. Three front ends
// implement it, the SDL window, the browser page and the headless script
// run; tests install their own.
#pragma once
#include <cstdint>
#include <stdexcept>

namespace pc {
// Thrown by the null host (tests) when a routine keeps waiting for input that
// nobody will give: the test fails instead of hanging.
struct Stall : std::runtime_error {
  using std::runtime_error::runtime_error;
};
constexpr int kStallPolls = 100000;
}  // namespace pc

namespace host {

class Host {
 public:
  virtual ~Host() = default;
  virtual void present() = 0;     // show display memory now
  virtual void poll() = 0;        // move pending input into the key queue and the mouse driver
  virtual uint64_t now_us() = 0;  // monotonic time
  // Nothing pending: wait for input, about 1 ms (virtual time: exactly); a
  // real front end may wait longer, but never past within_us from now when
  // that is not 0 (the caller has something to do then).
  virtual void idle(uint64_t within_us = 0) = 0;
  virtual void wait_frame() = 0;  // block until the next frame boundary
  virtual void wait_until(uint64_t us) = 0;  // a pacing wait (virtual time jumps there)
  virtual void beep() = 0;                   // a short tone near 900 Hz
  // The file at path has just been written whole: a front end whose files
  // live elsewhere than on a disk (the browser's storage) keeps it now, and
  // answers false when it could not, which fails the write as a full disk does.
  virtual bool files_written(const char* path) { return path != nullptr; }
  // The folder dir is about to be listed, or searched for a name: a front end
  // whose folder others write to as well (the page's other tabs) brings their
  // files in first.
  virtual void folder_listed(const char* dir) { (void)dir; }
};

// The front end in use. Without one, a null host is used that keeps virtual
// time and throws pc::Stall when a routine waits for input that never comes.
void install(Host* h);
Host& current();

}  // namespace host
