// SPDX-License-Identifier: MIT
// The SDL2 window: display memory as a picture with the pointer drawn into it,
// shown through sdl_picture.cpp at a whole multiple or filling the window in
// 4:3, real keys turned into firmware codes through the key map, mouse motion
// and buttons in the driver's pixels, and the beep as a short tone.
#include "host/window/sdl.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "host/dump.h"
#include "host/keymap.h"
#include "host/record.h"
#include "host/window/layout.h"
#include "host/window/sdl_desktop.h"
#include "host/window/sdl_picture.h"
#include "host/window/title.h"
#include "host/window/window.h"
#include "pc/bios.h"
#include "pc/cga.h"
#include "pc/clock.h"
#include "pc/keys.h"
#include "pc/mouse.h"

namespace host {
namespace {

using keys::Key;

// The physical keys outside the runs of letters, digits and function keys.
struct Physical {
  SDL_Scancode scancode;
  Key key;
};
constexpr Physical kPhysical[] = {
    {SDL_SCANCODE_0, Key::Num0},
    {SDL_SCANCODE_GRAVE, Key::Grave},
    {SDL_SCANCODE_MINUS, Key::Minus},
    {SDL_SCANCODE_EQUALS, Key::Equals},
    {SDL_SCANCODE_LEFTBRACKET, Key::LeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, Key::RightBracket},
    {SDL_SCANCODE_BACKSLASH, Key::Backslash},
    {SDL_SCANCODE_NONUSHASH, Key::Backslash},
    {SDL_SCANCODE_SEMICOLON, Key::Semicolon},
    {SDL_SCANCODE_APOSTROPHE, Key::Apostrophe},
    {SDL_SCANCODE_COMMA, Key::Comma},
    {SDL_SCANCODE_PERIOD, Key::Period},
    {SDL_SCANCODE_SLASH, Key::Slash},
    {SDL_SCANCODE_SPACE, Key::Space},
    {SDL_SCANCODE_RETURN, Key::Enter},
    {SDL_SCANCODE_ESCAPE, Key::Esc},
    {SDL_SCANCODE_BACKSPACE, Key::Backspace},
    {SDL_SCANCODE_TAB, Key::Tab},
    {SDL_SCANCODE_INSERT, Key::Insert},
    {SDL_SCANCODE_DELETE, Key::Delete},
    {SDL_SCANCODE_HOME, Key::Home},
    {SDL_SCANCODE_END, Key::End},
    {SDL_SCANCODE_PAGEUP, Key::PageUp},
    {SDL_SCANCODE_PAGEDOWN, Key::PageDown},
    {SDL_SCANCODE_UP, Key::Up},
    {SDL_SCANCODE_DOWN, Key::Down},
    {SDL_SCANCODE_LEFT, Key::Left},
    {SDL_SCANCODE_RIGHT, Key::Right},
    {SDL_SCANCODE_KP_0, Key::Kp0},
    {SDL_SCANCODE_KP_PERIOD, Key::KpPeriod},
    {SDL_SCANCODE_KP_ENTER, Key::KpEnter},
    {SDL_SCANCODE_KP_PLUS, Key::KpPlus},
    {SDL_SCANCODE_KP_MINUS, Key::KpMinus},
    {SDL_SCANCODE_KP_MULTIPLY, Key::KpMultiply},
    {SDL_SCANCODE_KP_DIVIDE, Key::KpDivide},
};

Key key_of(SDL_Scancode s) {
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return Key(int(Key::A) + (s - SDL_SCANCODE_A));
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return Key(int(Key::Num1) + (s - SDL_SCANCODE_1));
  if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9)
    return Key(int(Key::Kp1) + (s - SDL_SCANCODE_KP_1));
  if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F10)
    return Key(int(Key::F1) + (s - SDL_SCANCODE_F1));
  for (const Physical& p : kPhysical)
    if (p.scancode == s) return p.key;
  return Key::None;
}

uint16_t mods_of(uint16_t m) {
  uint16_t out = 0;
  if (m & KMOD_SHIFT) out |= keys::kShift;
  if (m & KMOD_CTRL) out |= keys::kCtrl;
  if (m & KMOD_LALT) out |= keys::kAlt;  // the right Alt is AltGr on many layouts
  if (m & KMOD_NUM) out |= keys::kNumLock;
  return out;
}

constexpr int kBeepRate = 44100, kBeepHz = 900, kBeepMs = 120;
constexpr const char* kTitle = "Brindlex";
// How long the title tells why F12 wrote no picture.
constexpr uint64_t kNoticeUs = 4000000;
// How often the title follows Go's generation and population.
constexpr uint64_t kTitleEveryUs = 250000;
// Pumping events costs more than the rest of a waiting pass, so poll() pumps
// when a wait has seen an event arrive, else at this interval.
constexpr uint64_t kPumpInterval = 10000;  // us
// The longest idle wait while the picture has nothing new to show and the
// caller sets no sooner end (the blink does); input ends it at once.
constexpr uint64_t kIdleWaitUs = 100000;

// BRINDLEX_FRAME_STATS=FILE: how long the presents that drew something took,
// written to FILE at exit as the median and the 95th percentile.
struct FrameStats {
  std::string path;
  std::vector<double> ms;
};
FrameStats* g_frame_stats = nullptr;

void write_frame_stats() {
  FrameStats& s = *g_frame_stats;
  FILE* f = std::fopen(s.path.c_str(), "w");
  if (!f) return;
  std::sort(s.ms.begin(), s.ms.end());
  auto at = [&](double q) {
    return s.ms.empty() ? 0.0 : s.ms[size_t(q * double(s.ms.size() - 1))];
  };
  std::fprintf(f, "frames %zu median %.4f ms p95 %.4f ms\n", s.ms.size(), at(0.5), at(0.95));
  std::fclose(f);
}

class Window : public Host {
 public:
  bool open(int scale, std::string& error) {
    // The window surface, when the renderer draws in software, is the
    // display's own and not a texture of a second renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // nearest pixel: sharp cells
    // Interrupt and terminate signals keep ending the process, as for any program.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      error = std::string("cannot open a window (") + SDL_GetError() +
              "): set DISPLAY to a running X display, or run under xvfb-run";
      return false;
    }
    std::atexit(SDL_Quit);
    fit_ = scale > 0 ? Fit::whole : Fit::shape;
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, 0, 0};
    const Size size = first_window_size(scale, usable.w, usable.h);
    window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w,
                               size.h, SDL_WINDOW_RESIZABLE);
    if (!window_) {
      error = std::string("cannot open a window: ") + SDL_GetError();
      return false;
    }
    const Size least = least_window_size(fit_);
    SDL_SetWindowMinimumSize(window_, least.w, least.h);
    if (!picture_.open(window_, fit_)) {
      error = std::string("cannot draw in the window: ") + SDL_GetError();
      return false;
    }
    if (pc::mouse::vector_offset() || pc::mouse::vector_segment()) SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    desktop::install(window_);
    if (const char* path = std::getenv("BRINDLEX_FRAME_STATS"); path && *path) {
      g_frame_stats = new FrameStats{path, {}};
      std::atexit(write_frame_stats);
    }
    start_ = std::chrono::steady_clock::now();
    dirty_ = true;
    present();
    return true;
  }

  void present() override {
    const auto begin = std::chrono::steady_clock::now();
    Rows again{};
    if (!take_changes(again)) return;
    if (recording_.active()) record_frame();
    shown_ = frame_;
    if (shown_visible_) overlay_pointer(shown_, shown_x_, shown_y_, shown_shape_.data());
    picture_.show(shown_, again);
    if (g_frame_stats)
      g_frame_stats->ms.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
              .count());
  }

  void poll() override {
    const uint64_t now = now_us();
    update_title(now);
    if (!input_seen_ && now - last_pump_ < kPumpInterval && pumped_once_) return;
    pumped_once_ = true;
    input_seen_ = false;
    last_pump_ = now;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
  }

  uint64_t now_us() override {
    return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::steady_clock::now() - start_)
                        .count());
  }

  // Waits for input, but no later than the caller asks, the next frame
  // boundary when the picture has something new to show, or the end of the
  // title's notice.
  void idle(uint64_t within_us) override {
    const uint64_t now = now_us();
    uint64_t until = now + (within_us ? std::min(within_us, kIdleWaitUs) : kIdleWaitUs);
    if (picture_pending()) until = std::min(until, next_frame_us(now));
    if (notice_until_) until = std::min(until, std::max(notice_until_, now));
    wait_input(int((until - now + 999) / 1000));
  }

  void wait_frame() override { sleep_to(next_frame_us(now_us())); }

  // Returns early when input arrives, having moved it in, so a key stops Go at once.
  void wait_until(uint64_t us) override {
    for (uint64_t now = now_us(); now < us; now = now_us()) {
      const uint64_t left = us - now;
      if (left < 1000) return sleep_to(us);
      if (wait_input(int(left / 1000))) {
        poll();
        return;
      }
    }
  }

  void beep() override {
    if (!open_audio()) return;
    // Beeps that come faster than they sound are not queued without end.
    if (SDL_GetQueuedAudioSize(audio_) > uint32_t(kBeepRate * 2 * kBeepMs / 1000 * 3)) return;
    queue_tone(kBeepHz);
  }

 private:
  bool open_audio() {
    if (!audio_tried_) {
      audio_tried_ = true;
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec want{}, have{};
        want.freq = kBeepRate;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 512;
        audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (audio_) SDL_PauseAudioDevice(audio_, 0);
      }
    }
    return audio_ != 0;
  }

  // One beep's length of a square wave at hz, or of silence at 0.
  void queue_tone(int hz) {
    std::vector<int16_t> tone(kBeepRate * kBeepMs / 1000);
    if (hz)
      for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = (i * 2 * hz / kBeepRate) % 2 ? 6000 : -6000;
    SDL_QueueAudio(audio_, tone.data(), uint32_t(tone.size() * sizeof(int16_t)));
  }

  // Two beeps, with a pause between so that they are heard as two.
  void beep_twice() {
    beep();
    if (audio_) queue_tone(0);
    beep();
  }

  // F12: the picture under the next free name; when none can be written, two
  // beeps and the reason in the title for a few seconds, where the person at
  // the window looks, and on standard error.
  void save_picture_now() {
    std::string name_or_error;
    if (save_picture(".", name_or_error)) return;
    const std::string message = "F12: no picture written: " + name_or_error;
    std::fprintf(stderr, "brindlex: %s\n", message.c_str());
    beep_twice();
    notice_ = message;
    notice_until_ = now_us() + kNoticeUs;
    update_title(now_us(), true);
  }

  // The title as window_title composes it, looked at every kTitleEveryUs
  // (at once when asked) and given to the window only when it changed.
  void update_title(uint64_t now, bool at_once = false) {
    if (notice_until_ && now >= notice_until_) {
      notice_until_ = 0;
      notice_.clear();
      at_once = true;
    }
    if (!at_once && now < next_title_us_) return;
    next_title_us_ = now + kTitleEveryUs;
    const std::string title = window_title(title_state(notice_, recording_.active()));
    if (title == title_) return;
    title_ = title;
    set_window_title(title_);
  }

  // X11 gives the window manager the title's UTF-8 (an em dash) only when
  // the character type locale is a UTF-8 one; the program itself keeps the
  // C locale, so one is lent for this call alone.
  void set_window_title(const std::string& title) {
    const char* was = std::setlocale(LC_CTYPE, nullptr);
    const std::string saved = was ? was : "C";
    const bool lent = std::setlocale(LC_CTYPE, "C.UTF-8") || std::setlocale(LC_CTYPE, "C.utf8");
    SDL_SetWindowTitle(window_, title.c_str());
    if (lent) std::setlocale(LC_CTYPE, saved.c_str());
  }

  // F9: starts a recording of the picture F12 would save, or ends the one
  // that runs and gives it the next free name; failures as F12's.
  void toggle_recording() {
    std::string name_or_error;
    const bool ok = recording_.active() ? recording_.finish(now_us(), name_or_error)
                                        : start_recording(name_or_error);
    if (ok) return update_title(now_us(), true);
    recording_failed(name_or_error);
  }

  // A recording that could not be named at the end does not start.
  bool start_recording(std::string& error) {
    if (!recording_.start(".", "", now_us(), error)) return false;
    if (free_name_left(".", "gif", error)) return true;
    recording_.abandon();
    return false;
  }

  void record_frame() {
    std::string error;
    if (!recording_.add(frame_, now_us(), error)) recording_failed(error);
  }

  void recording_failed(const std::string& reason) {
    const std::string message = "F9: no recording written: " + reason;
    std::fprintf(stderr, "brindlex: %s\n", message.c_str());
    beep_twice();
    notice_ = message;
    notice_until_ = now_us() + kNoticeUs;
    update_title(now_us(), true);
  }

  // The one change detection of a frame, so that only what changed is drawn
  // and sent to the window: marks in `again` the pixels of each row that
  // differ from the picture presented last, and brings frame_ and the copies
  // it compares with up to date; false when nothing changed. A text mode has
  // no cheap per-row test, so any change there redraws the whole picture.
  bool take_changes(Rows& again) {
    const uint8_t* vram = pc::vram();
    bool any = false;
    if (dirty_ || shown_mode_ != pc::video_mode() ||
        (!pc::graphics_mode() && std::memcmp(shown_vram_.data(), vram, pc::kVramSize) != 0)) {
      render(frame_);
      for (Span& row : again) row.add(0, kScreenWidth);
      any = true;
    } else if (pc::graphics_mode()) {
      for (int y = 0; y < kScreenHeight; ++y) {
        const int at = pc::row_offset(y);
        const uint8_t *was = shown_vram_.data() + at, *is = vram + at;
        if (std::memcmp(was, is, kScreenWidth / 8) == 0) continue;
        int first = 0, last = kScreenWidth / 8 - 1;
        while (was[first] == is[first]) ++first;
        while (was[last] == is[last]) --last;
        render_row(y, &frame_[y * kScreenWidth]);
        again[y].add(8 * first, 8 * (last + 1));
        any = true;
      }
    }
    const bool visible = pc::mouse::visible();
    const int mx = pc::mouse::x(), my = pc::mouse::y();
    const uint16_t* shape = pc::mouse::shape();
    if (shown_visible_ != visible ||
        (visible &&
         (shown_x_ != mx || shown_y_ != my || std::memcmp(shown_shape_.data(), shape, 64) != 0))) {
      for (int y = 0; y < 16; ++y) {
        if (shown_visible_ && shown_y_ + y >= 0 && shown_y_ + y < kScreenHeight)
          again[shown_y_ + y].add(shown_x_, shown_x_ + 16);
        if (visible && my + y >= 0 && my + y < kScreenHeight) again[my + y].add(mx, mx + 16);
      }
      any = true;
    }
    if (!any) return false;
    std::memcpy(shown_vram_.data(), vram, pc::kVramSize);
    std::memcpy(shown_shape_.data(), shape, 64);
    shown_mode_ = pc::video_mode();
    shown_visible_ = visible;
    shown_x_ = mx;
    shown_y_ = my;
    dirty_ = false;
    return true;
  }

  // Whether display memory or the pointer differs from the picture shown.
  bool picture_pending() {
    if (dirty_ || shown_mode_ != pc::video_mode()) return true;
    const bool visible = pc::mouse::visible();
    if (visible != shown_visible_) return true;
    if (visible && (shown_x_ != pc::mouse::x() || shown_y_ != pc::mouse::y() ||
                    std::memcmp(shown_shape_.data(), pc::mouse::shape(), 64) != 0))
      return true;
    return std::memcmp(shown_vram_.data(), pc::vram(), pc::kVramSize) != 0;
  }

  static uint64_t next_frame_us(uint64_t now) {
    const uint64_t frame = now * pc::kFramesPerSecond / 1000000;
    return ((frame + 1) * 1000000 + pc::kFramesPerSecond - 1) / pc::kFramesPerSecond;
  }

  // The whole window again, from the picture presented last.
  void redraw() { picture_.redraw(shown_); }

  void to_pixels(int wx, int wy, int& px, int& py) {
    int w = 1, h = 1;
    SDL_GetWindowSize(window_, &w, &h);
    window_to_pixel(wx, wy, place(picture_.fit(), w, h), px, py);
  }

  void push(uint16_t code) { pc::bios::push_key(code); }

  void handle(const SDL_Event& e) {
    switch (e.type) {
      // Closing the only window comes as a quit request: one Esc, which at
      // the command level opens the Quit menu.
      case SDL_QUIT:
        push(pc::key::Esc);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
            e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          redraw();
        }
        break;
      case SDL_KEYDOWN:
        key_down(e.key);
        break;
      case SDL_TEXTINPUT:
        text_input(e.text.text);
        break;
      case SDL_DROPFILE:
        desktop::dropped(e.drop.file);
        SDL_free(e.drop.file);
        break;
      case SDL_DROPTEXT:  // dragged text is no file: only its copy is freed
        SDL_free(e.drop.file);
        break;
      case SDL_MOUSEMOTION: {
        int px, py;
        to_pixels(e.motion.x, e.motion.y, px, py);
        pc::mouse::host_move(px, py);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const int b = e.button.button == SDL_BUTTON_LEFT    ? 0
                      : e.button.button == SDL_BUTTON_RIGHT ? 1
                                                            : -1;
        if (b < 0) break;
        int px, py;
        to_pixels(e.button.x, e.button.y, px, py);
        pc::mouse::host_move(px, py);
        pc::mouse::host_button(b, e.type == SDL_MOUSEBUTTONDOWN);
        break;
      }
      default:
        break;
    }
  }

  void key_down(const SDL_KeyboardEvent& k) {
    if (k.keysym.scancode == SDL_SCANCODE_F11) {
      if (k.repeat) return;
      // Full screen fills the screen in 4:3; the window goes back to what it was.
      fullscreen_ = !fullscreen_;
      SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
      picture_.set_fit(fullscreen_ ? Fit::shape : fit_);
      redraw();
      return;
    }
    if (k.keysym.scancode == SDL_SCANCODE_F12) {
      if (!k.repeat) save_picture_now();
      return;
    }
    if (k.keysym.scancode == SDL_SCANCODE_F9) {
      if (!k.repeat) toggle_recording();
      return;
    }
    const Key key = key_of(k.keysym.scancode);
    if (key == Key::None) return;  // modifiers and keys the firmware never reports
    const uint16_t mods = mods_of(k.keysym.mod);
    if ((key == Key::C || key == Key::V) && (mods & (keys::kCtrl | keys::kAlt)) == keys::kCtrl) {
      if (desktop::clipboard_key(key == Key::C)) return;
    }
    pending_ = Key::None;
    text_wanted_ = false;
    if (keys::is_typing_key(key)) {
      // Ctrl and Alt forms come from the key itself; the plain character
      // from the text input event that follows.
      if ((mods & (keys::kCtrl | keys::kAlt)) != 0) {
        if (auto code = keys::firmware_code({key, mods, {}})) return push(*code);
      }
      pending_ = key;
      text_wanted_ = true;
      return;
    }
    if (auto code = keys::firmware_code({key, mods, {}})) push(*code);
  }

  void text_input(const char* text) {
    if (!text_wanted_) return;  // the keypad's digits and the keys already delivered
    const uint16_t mods = mods_of(SDL_GetModState());
    for (const char* p = text; *p; ++p) {
      if (auto code = keys::firmware_code({pending_, mods, std::string_view(p, 1)})) push(*code);
      pending_ = Key::None;
    }
    text_wanted_ = false;
  }

  // Waits up to ms for an event and handles it; true when one arrived, and
  // the next poll() then moves in whatever came with it.
  // A wait that runs out has found nothing to read on the display, so the
  // next poll() need not pump again before its interval.
  bool wait_input(int ms) {
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, ms) != 1) {
      last_pump_ = now_us();
      pumped_once_ = true;
      return false;
    }
    handle(e);
    return input_seen_ = true;
  }

  void sleep_to(uint64_t us) {
    std::this_thread::sleep_until(start_ + std::chrono::microseconds(us));
  }

  SDL_Window* window_ = nullptr;
  WindowPicture picture_;
  Fit fit_ = Fit::whole;  // the placement out of full screen
  SDL_AudioDeviceID audio_ = 0;
  bool audio_tried_ = false, fullscreen_ = false, dirty_ = true, pumped_once_ = false;
  bool input_seen_ = false;
  std::chrono::steady_clock::time_point start_;
  uint64_t last_pump_ = 0;
  uint64_t notice_until_ = 0;  // when the notice leaves the title; 0 when there is none
  std::string notice_;
  std::string title_ = kTitle;  // what the window's title says
  uint64_t next_title_us_ = 0;
  Key pending_ = Key::None;
  bool text_wanted_ = false;

  std::array<uint8_t, pc::kVramSize> shown_vram_{};
  std::array<uint16_t, 32> shown_shape_{};
  int shown_mode_ = -1, shown_x_ = -1, shown_y_ = -1;
  bool shown_visible_ = false;
  Picture frame_{};      // display memory as pixels, without the pointer
  Picture shown_{};      // the picture presented last, pointer and all: what the window shows
  Recording recording_;  // F9's
};

}  // namespace

std::unique_ptr<Host> open_sdl_window(int scale, std::string& error) {
  auto w = std::make_unique<Window>();
  if (!w->open(scale, error)) return nullptr;
  return w;
}

}  // namespace host

// The one symbol the module exports (window.h's OpenWindowEntry).
extern "C" __attribute__((visibility("default"))) host::Host* brindlex_open_window(
    int scale, std::string* error) {
  return host::open_sdl_window(scale, *error).release();
}
static_assert(std::is_same_v<decltype(&brindlex_open_window), host::OpenWindowEntry>);
