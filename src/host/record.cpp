// SPDX-License-Identifier: MIT
// The GIF recording through giflib: each frame only the box of rows and
// columns that changed, drawn over the frames before it, its delay the time to
// the next one in hundredths of a second counted from the start (so that the
// delays add up to the time recorded), written out as it comes.
#include "host/record.h"

#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "files/files.h"
#include "host/dump.h"
#include "pc/clock.h"
#include "pc/host.h"

namespace host {
namespace {

constexpr uint64_t kSecondUs = 1000000;
constexpr int kLongestDelay = 65535;  // the GIF field's 16 bits

// A picture presented at now_us shows from the start of its frame: that
// boundary in hundredths of a second, rounded. Frames are 1/60 s apart, so
// two frames never round to the same hundredth.
uint64_t frame_cs(uint64_t frame) {
  return (frame * 100 + pc::kFramesPerSecond / 2) / pc::kFramesPerSecond;
}
uint64_t frame_of(uint64_t now_us) { return now_us * pc::kFramesPerSecond / kSecondUs; }

// The recordings not yet finished, finished when the program ends while they
// run (the program ends the process itself, from wherever it quits).
constexpr int kMaxActive = 4;
Recording* g_active[kMaxActive] = {};

void finish_at_exit() {
  for (Recording*& r : g_active) {
    if (!r) continue;
    std::string name_or_error;
    if (!r->finish(host::current().now_us(), name_or_error))
      std::fprintf(stderr, "brindlex: no recording written: %s\n", name_or_error.c_str());
  }
}

void enlist(Recording* r) {
  static bool registered = false;
  if (!registered) std::atexit(finish_at_exit);
  registered = true;
  for (Recording*& slot : g_active)
    if (!slot) return void(slot = r);
}

void delist(Recording* r) {
  for (Recording*& slot : g_active)
    if (slot == r) slot = nullptr;
}

int write_all(int fd, const uint8_t* bytes, size_t n) {
  for (size_t done = 0; done < n;) {
    const ssize_t k = ::write(fd, bytes + done, n - done);
    if (k < 0 && errno == EINTR) continue;
    if (k < 0) return errno;
    done += size_t(k);
  }
  return 0;
}

std::string gif_reason(int code) {
  const char* text = GifErrorString(code);
  return text ? text : "giflib error " + std::to_string(code);
}

}  // namespace

Recording::~Recording() { abandon(); }

bool Recording::start(const std::string& dir, const std::string& path, uint64_t now_us,
                      std::string& error) {
  abandon();
  // Past a file-size limit the write must fail and be reported, not end the program.
  std::signal(SIGXFSZ, SIG_IGN);
  fd_ = brindlex::create_temporary(dir, temp_);
  if (fd_ < 0) {
    error = std::strerror(errno);
    return false;
  }
  dir_ = dir;
  path_ = path;
  write_errno_ = 0;
  out_used_ = 0;
  int code = 0;
  gif_ = EGifOpen(this, output, &code);
  if (!gif_) {
    error = gif_reason(code);
    abandon();
    return false;
  }
  if (!write_header(error)) return false;
  render(last_);
  pending_ = Box{0, 0, kScreenWidth, kScreenHeight};
  pending_cs_ = start_cs_ = frame_cs(frame_of(now_us));
  enlist(this);
  return true;
}

bool Recording::add(const Picture& pic, uint64_t now_us, std::string& error) {
  if (!active()) return true;
  const Box box = changed(last_, pic);
  if (box.empty()) return true;
  const uint64_t cs = frame_cs(frame_of(now_us));
  if (cs > pending_cs_) {
    if (!write_pending(cs, error)) return false;
    pending_ = box;
    pending_cs_ = cs;
  } else {
    // Within the pending frame's own frame: it was never shown alone.
    pending_ = joined(pending_, box);
  }
  last_ = pic;
  return true;
}

bool Recording::add_display(uint64_t now_us, std::string& error) {
  if (!active()) return true;
  render(display_);
  return add(display_, now_us, error);
}

bool Recording::finish(uint64_t now_us, std::string& name_or_error) {
  if (!active()) {
    name_or_error = "no recording runs";
    return false;
  }
  render(display_);
  const Box box = changed(last_, display_);
  uint64_t end_cs = std::max(frame_cs(frame_of(now_us)), pending_cs_);
  if (!box.empty()) {
    // A change not yet presented would show at the next frame: the
    // recording ends there, on it.
    end_cs = std::max(frame_cs(frame_of(now_us) + 1), pending_cs_ + 1);
    if (!write_pending(end_cs, name_or_error)) return false;
    last_ = display_;
    pending_ = box;
    pending_cs_ = end_cs;
  }
  if (!write_pending(end_cs, name_or_error)) return false;
  int code = 0;
  const int closed = EGifCloseFile(gif_, &code);
  gif_ = nullptr;
  if (closed != GIF_OK || write_errno_ || !flush()) return failed(code, name_or_error);
  int reason = fsync(fd_) != 0 ? errno : 0;
  if (close(fd_) != 0 && !reason) reason = errno;
  fd_ = -1;
  delist(this);
  if (reason) {
    unlink(temp_.c_str());
    name_or_error = std::strerror(reason);
    return false;
  }
  if (path_.empty()) return give_free_name(dir_, temp_, "gif", name_or_error);
  if (std::rename(temp_.c_str(), path_.c_str()) != 0) {
    name_or_error = std::strerror(errno);
    unlink(temp_.c_str());
    return false;
  }
  name_or_error = path_;
  return true;
}

void Recording::abandon() {
  if (gif_) {
    // The closing bytes giflib still writes go nowhere.
    if (!write_errno_) write_errno_ = ECANCELED;
    EGifCloseFile(gif_, nullptr);
    gif_ = nullptr;
  }
  close_file();
  delist(this);
}

void Recording::close_file() {
  if (fd_ < 0) return;
  close(fd_);
  fd_ = -1;
  unlink(temp_.c_str());
}

Recording::Box Recording::changed(const Picture& was, const Picture& is) {
  Box box{kScreenWidth, kScreenHeight, 0, 0};
  for (int y = 0; y < kScreenHeight; ++y) {
    const uint8_t *a = &was[y * kScreenWidth], *b = &is[y * kScreenWidth];
    if (std::memcmp(a, b, kScreenWidth) == 0) continue;
    int first = 0, last = kScreenWidth - 1;
    while (a[first] == b[first]) ++first;
    while (a[last] == b[last]) --last;
    box.x0 = std::min(box.x0, first);
    box.x1 = std::max(box.x1, last + 1);
    box.y0 = std::min(box.y0, y);
    box.y1 = y + 1;
  }
  if (box.y1 == 0) return Box{};
  return box;
}

Recording::Box Recording::joined(const Box& a, const Box& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return Box{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1),
             std::max(a.y1, b.y1)};
}

// GIF89a (the frames' delays need it), the screen 640 x 400, black and white.
bool Recording::write_header(std::string& error) {
  EGifSetGifVersion(gif_, true);
  GifColorType colours[2] = {{0, 0, 0}, {255, 255, 255}};
  ColorMapObject* map = GifMakeMapObject(2, colours);
  if (!map) return failed(E_GIF_ERR_NOT_ENOUGH_MEM, error);
  const int put = EGifPutScreenDesc(gif_, kScreenWidth, 2 * kScreenHeight, 8, 0, map);
  GifFreeMapObject(map);
  if (put != GIF_OK) return failed(gif_->Error, error);
  return true;
}

// The pending frame, shown until until_cs; a wait longer than a delay can say
// goes on in frames of one unchanged pixel.
bool Recording::write_pending(uint64_t until_cs, std::string& error) {
  uint64_t delay = until_cs - pending_cs_;
  while (delay > uint64_t(kLongestDelay)) {
    if (!write_frame(pending_, kLongestDelay, error)) return false;
    pending_ = Box{0, 0, 1, 1};
    delay -= kLongestDelay;
  }
  if (!write_frame(pending_, int(delay), error)) return false;
  pending_cs_ = until_cs;
  return true;
}

bool Recording::write_frame(const Box& box, int delay_cs, std::string& error) {
  GraphicsControlBlock gcb{};
  gcb.DisposalMode = DISPOSE_DO_NOT;  // each frame is drawn over the ones before
  gcb.UserInputFlag = false;
  gcb.DelayTime = delay_cs;
  gcb.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  EGifGCBToExtension(&gcb, extension);
  const int w = box.x1 - box.x0;
  if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, extension) != GIF_OK ||
      EGifPutImageDesc(gif_, box.x0, 2 * box.y0, w, 2 * (box.y1 - box.y0), false, nullptr) !=
          GIF_OK)
    return failed(gif_->Error, error);
  for (int y = box.y0; y < box.y1; ++y) {
    std::copy_n(&last_[y * kScreenWidth + box.x0], w, row_.begin());
    for (int twice = 0; twice < 2; ++twice)
      if (EGifPutLine(gif_, row_.data(), w) != GIF_OK) return failed(gif_->Error, error);
  }
  return true;
}

bool Recording::flush() {
  if (write_errno_) return false;
  write_errno_ = write_all(fd_, out_.data(), out_used_);
  out_used_ = 0;
  return write_errno_ == 0;
}

bool Recording::failed(int gif_error, std::string& error) {
  error = write_errno_ ? std::strerror(write_errno_) : gif_reason(gif_error);
  abandon();
  return false;
}

int Recording::output(GifFileType* gif, const uint8_t* bytes, int n) {
  auto* r = static_cast<Recording*>(gif->UserData);
  for (int done = 0; done < n;) {
    if (r->out_used_ == r->out_.size() && !r->flush()) return 0;
    const size_t k = std::min(size_t(n - done), r->out_.size() - r->out_used_);
    std::memcpy(r->out_.data() + r->out_used_, bytes + done, k);
    r->out_used_ += k;
    done += int(k);
  }
  return n;
}

}  // namespace host
