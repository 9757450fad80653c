// SPDX-License-Identifier: MIT
// The browser front end: the page's canvas showing display memory with the
// pointer drawn over it, the page's keys and mouse fed to the emulated PC
// through the window's key map, the beep through Web Audio, the current
// directory kept in the browser's storage, and main with the page's options.
// Only this file (and the page) sees the browser. The program's loops block as
// on a PC; ASYNCIFY turns the waits below into yields to the browser.
#include <emscripten.h>
#include <sys/stat.h>
#ifdef __wasm_simd128__
#include <wasm_simd128.h>
#endif
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/desktop.h"
#include "help/help.h"
#include "host/keymap.h"
#include "host/options.h"
#include "host/page/page_keys.h"
#include "host/picture.h"
#include "interchange/text_lines.h"
#include "life/heap.h"
#include "life/life.h"
#include "pc/bios.h"
#include "pc/cga.h"
#include "pc/clock.h"
#include "pc/host.h"
#include "pc/mouse.h"
#include "pc/speaker.h"
#include "shell/shell.h"

// The page side. Events wait in Module.brindlexEvents until poll() takes
// them; a wait for input ends early when one arrives (Module.brindlexWake).
// Each wait resumes the program as a callback of the runtime's, which takes
// the program's exit (Quit) as the end it is rather than as an error.

// The picture rows y0 to y1 (exclusive, display rows) of the 640 x 400 RGBA picture.
EM_JS(void, web_show, (const uint8_t* rgba, int y0, int y1), {
  const page = Module.brindlexPage;
  const data = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, 640 * 400 * 4), 640, 400);
  page.context.putImageData(data, 0, 0, 0, 2 * y0, 640, 2 * (y1 - y0));
  page.shown(y0, y1);
});

// The next event: 0 when none; else its kind (1 key, 2 move, 3 press, 4
// release, 5 a file to place, 6 the cut buffer wanted, 7 text pasted) with
// its numbers in out[0..2] and, for a key, its code and text; for a file, its
// path as the code.
EM_JS(int, web_next_event, (int* out, char* code, char* text, int code_size, int text_size), {
  const e = Module.brindlexEvents.shift();
  if (!e) return 0;
  HEAP32[(out >> 2) + 0] = e.a | 0;
  HEAP32[(out >> 2) + 1] = e.b | 0;
  HEAP32[(out >> 2) + 2] = e.c | 0;
  stringToUTF8(e.code || "", code, code_size);
  stringToUTF8(e.text || "", text, text_size);
  // A pasted text's length, or an opened file's name's, in out[0]; web_pasted_text
  // then copies it.
  if (e.kind == 7 || e.kind == 5) {
    Module.brindlexPasted = e.kind == 7 ? e.text : e.name;
    HEAP32[out >> 2] = lengthBytesUTF8(Module.brindlexPasted);
  }
  return e.kind;
});

EM_JS(void, web_pasted_text, (char* buffer, int size), {
  stringToUTF8(Module.brindlexPasted || "", buffer, size);
  Module.brindlexPasted = null;
});

EM_JS(int, web_events_waiting, (), { return Module.brindlexEvents.length; });

// Whether an event may wait in Module.brindlexEvents: set by the page as it
// queues one (brindlex_input_arrived), cleared by poll() once it finds none,
// so that a poll with nothing waiting (Go's, several a generation) stays in
// the program. It starts set, for what came before the program was ready.
bool g_input_arrived = true;

// Waits up to ms, or until an event arrives.
EM_JS(void, web_wait_input, (int ms), {
  Asyncify.handleSleep(function(wakeUp) {
    let done = false;
    const finish = function() {
      if (done) return;
      done = true;
      clearTimeout(timer);
      Module.brindlexWake = null;
      callUserCallback(wakeUp);
    };
    const timer = setTimeout(finish, ms);
    Module.brindlexWake = finish;
    if (Module.brindlexEvents.length) finish();
  });
});

// Waits ms whatever arrives.
EM_JS(void, web_sleep, (int ms), {
  Asyncify.handleSleep(function(wakeUp) {
    setTimeout(
        function() { callUserCallback(wakeUp); }, ms);
  });
});

// Lets the browser run its tasks (events, painting) and comes back at once:
// a message, which no timer clamping delays.
EM_JS(void, web_yield, (), {
  Asyncify.handleSleep(function(wakeUp) {
    const page = Module.brindlexPage;
    if (!page.channel) {
      page.channel = new MessageChannel();
      page.channel.port1.onmessage = function() { page.resume(); };
    }
    page.resume = function() { callUserCallback(wakeUp); };
    page.channel.port2.postMessage(0);
  });
});

// Puts the file at path (absolute) into the browser's storage, that file
// alone, and waits until the store has kept it or refused: 1 when kept.
EM_JS(int, web_keep, (const char* path), {
  return Asyncify.handleSleep(function(wakeUp) {
    Module.brindlexPage.keep(UTF8ToString(path))
        .then(function(kept) { callUserCallback(function() { wakeUp(kept ? 1 : 0); }); });
  });
});

// Brings into the folder what other tabs have kept since this one last looked.
EM_JS(void, web_refresh, (), {
  Asyncify.handleSleep(function(wakeUp) {
    Module.brindlexPage.refresh().then(function() { callUserCallback(wakeUp); });
  });
});

EM_JS(void, web_beep, (int hz, int ms), { Module.brindlexPage.beep(hz, ms); });

EM_JS(void, web_succeeded, (), { Module.brindlexPage.succeeded(); });

EM_JS(void, web_fail, (const char* message),
      { Module.brindlexPage.failed(UTF8ToString(message)); });

// The cut buffer as RLE, offered as a file to download or put on the system clipboard.
EM_JS(void, web_offer_text, (const char* name, const char* text),
      { Module.brindlexPage.offer(UTF8ToString(name), UTF8ToString(text), "text/plain"); });
EM_JS(void, web_copy_text, (const char* text), { Module.brindlexPage.copy(UTF8ToString(text)); });

// The picture's scale, and whether the page's own pointer gives way to the
// one the program draws (as in the window, when there is a mouse driver).
EM_JS(void, web_configure, (int scale, int pointer_drawn),
      { Module.brindlexPage.configure(scale, pointer_drawn); });

namespace host {
namespace {

constexpr int kBeepHz = 900, kBeepMs = 120;
constexpr int kPathSize = 512;  // of an opened file's path in the page's file system
constexpr char kStorage[] = "/files";  // the folder the page keeps in the browser's storage
// The longest idle wait when the caller sets no sooner end; input ends it at once.
constexpr uint64_t kIdleWaitUs = 100000;
// The longest the program may run without letting the page have its turn.
constexpr uint64_t kYieldEveryUs = 1000000 / pc::kFramesPerSecond;
// Of now_us() that one reading of the clock serves: 32, and twice as many
// after each reading within kDenseReadingUs of the last, up to 256 (Go at
// full speed makes some ten calls a generation). The browser's clock counts
// in steps of up to 100 us, and a frame is 16.7 ms: a reading further apart
// starts again from 32.
constexpr int kCallsPerReading = 32, kMostCallsPerReading = 256;
constexpr uint64_t kDenseReadingUs = 200;

// Where the cut buffer as RLE goes: the request it answers was the last one made.
enum class Give { Download, Clipboard };
Give g_give_to = Give::Download;

bool give_cut(const std::string& rle) {
  if (g_give_to == Give::Clipboard)
    web_copy_text(rle.c_str());
  else
    web_offer_text("cut.rle", rle.c_str());
  return true;
}

// Ctrl+C and Ctrl+V at the command level are the system clipboard's, as in
// the window: true when taken. Ctrl+V's text comes with the page's paste
// event that follows the key; inside a command both keys go to the program.
bool clipboard_key(const std::string& code, uint16_t mods) {
  if ((code != "KeyC" && code != "KeyV") || (mods & (keys::kCtrl | keys::kAlt)) != keys::kCtrl ||
      !brindlex::at_command_level())
    return false;
  if (code == "KeyV") return true;
  g_give_to = Give::Clipboard;
  return brindlex::desktop_queue({brindlex::DesktopAct::GiveText, {}});
}

std::string pasted(size_t length) {
  std::string text(length + 1, '\0');
  web_pasted_text(text.data(), int(text.size()));
  text.resize(length);
  return text;
}

void take_pasted(size_t length) {
  std::string text = pasted(length);
  if (brindlex::at_command_level())
    brindlex::desktop_queue({brindlex::DesktopAct::TakeText, std::move(text)});
}

// An opened file, at path in the page's file system, called name by the
// visitor: placed as a dropped file is, or refused with a beep and the reason.
void open_file(const char* path, size_t name_length) {
  const std::string name = pasted(name_length);
  if (brindlex::desktop_queue({brindlex::DesktopAct::PlaceFile, path, name})) return;
  pc::beep();
  std::fprintf(stderr, "brindlex: %s is not placed: %s\n",
               interchange::shown(name).c_str(), brindlex::desktop_busy_reason());
}

class Page : public Host {
 public:
  Page() { rgba_.resize(size_t(kScreenWidth) * 2 * kScreenHeight * 4, 0); }

  void present() override {
    show_now();
    // Painting and input need the browser's turn, which a running Go would not give.
    if (now_us() - last_yield_ >= kYieldEveryUs) give_turn();
  }

  void poll() override {
    if (!g_input_arrived) return;
    g_input_arrived = false;
    int n[3];
    char code[kPathSize], text[32];
    while (int kind = web_next_event(n, code, text, sizeof code, sizeof text)) {
      switch (kind) {
        case 1:
          if (clipboard_key(code, uint16_t(n[0]))) break;
          if (auto c = keys::page_key_code(code, uint16_t(n[0]), text)) pc::bios::push_key(*c);
          break;
        case 2:
          pc::mouse::host_move(n[0], n[1]);
          break;
        case 3:
        case 4:
          pc::mouse::host_move(n[1], n[2]);
          pc::mouse::host_button(n[0], kind == 3);
          break;
        // The buttons under the canvas, as a drop and a copy are in the window:
        // carried out at the command level, refused with a beep inside a command.
        case 5:
          open_file(code, size_t(n[0]));
          break;
        case 6:
          g_give_to = Give::Download;
          if (!brindlex::desktop_queue({brindlex::DesktopAct::GiveText, {}})) pc::beep();
          break;
        case 7:
          take_pasted(size_t(n[0]));
          break;
        default:
          break;
      }
    }
  }

  // The firmware asks the time at every call, and the browser's clock costs
  // more than a generation's own work: one reading serves the next few
  // calls (microseconds apart), and every wait reads the clock anew.
  uint64_t now_us() override {
    if (++calls_since_reading_ >= calls_per_reading_) {
      const uint64_t before = now_;
      const bool dense = read_clock() - before < kDenseReadingUs;
      calls_per_reading_ =
          dense ? std::min(2 * calls_per_reading_, kMostCallsPerReading) : kCallsPerReading;
    }
    return now_;
  }

  void idle(uint64_t within_us) override {
    const uint64_t now = read_clock();
    uint64_t until = now + (within_us ? std::min(within_us, kIdleWaitUs) : kIdleWaitUs);
    if (picture_changed()) until = std::min(until, next_frame_us(now));
    wait_input(now, until);
  }

  void wait_frame() override {
    const uint64_t now = read_clock();
    web_sleep(int((next_frame_us(now) - now + 999) / 1000));
    last_yield_ = read_clock();
  }

  // Returns early when input arrives, having moved it in, so a key stops Go at once.
  void wait_until(uint64_t us) override {
    const uint64_t now = read_clock();
    if (now >= us) return;
    wait_input(now, us);
    poll();
  }

  void beep() override { web_beep(kBeepHz, kBeepMs); }

  void show_now() {
    if (picture_changed()) draw();
  }

  // The program has ended: its last screen, with no pointer over it.
  void show_last() {
    ended_ = true;
    draw();
  }

  bool files_written(const char* path) override {
    return in_storage(path, false) ? web_keep(absolute(path).c_str()) != 0 : true;
  }

  void folder_listed(const char* dir) override {
    if (in_storage(dir, true)) web_refresh();
  }

 private:
  // Whether path (a folder, or a file) is in the folder the browser keeps:
  // only there do other tabs write, and only there is a file to be kept.
  static bool in_storage(const char* path, bool folder) {
    std::string dir = absolute(path);
    if (!folder) dir.resize(dir.rfind('/'));
    char real[4096];
    return realpath(dir.empty() ? "/" : dir.c_str(), real) && std::strcmp(real, kStorage) == 0;
  }

  static std::string absolute(const char* path) {
    if (path[0] == '/') return path;
    char cwd[4096];
    return std::string(getcwd(cwd, sizeof cwd) ? cwd : "") + "/" + path;
  }

  static uint64_t next_frame_us(uint64_t now) {
    const uint64_t frame = now * pc::kFramesPerSecond / 1000000;
    return ((frame + 1) * 1000000 + pc::kFramesPerSecond - 1) / pc::kFramesPerSecond;
  }

  uint64_t read_clock() {
    calls_since_reading_ = 0;
    return now_ = std::max(now_, uint64_t(emscripten_get_now() * 1000.0));
  }

  void wait_input(uint64_t now, uint64_t until) {
    if (!web_events_waiting()) web_wait_input(int((until - now + 999) / 1000));
    last_yield_ = read_clock();
  }

  void give_turn() {
    web_yield();
    last_yield_ = read_clock();
  }

  // Whether display memory, the mode or the pointer differ from what was drawn last.
  bool picture_changed() {
    if (drawn_mode_ != pc::video_mode()) return true;
    const bool visible = pc::mouse::visible();
    if (visible != drawn_visible_) return true;
    if (visible && (drawn_x_ != pc::mouse::x() || drawn_y_ != pc::mouse::y() ||
                    std::memcmp(drawn_shape_.data(), pc::mouse::shape(), 64) != 0))
      return true;
    return std::memcmp(drawn_vram_.data(), pc::vram(), pc::kVramSize) != 0;
  }

  // The picture with the pointer as the window draws it; only the band of
  // rows that changed goes to the canvas, each row twice.
  void draw() {
    Picture pic;
    render(pic);
    drawn_visible_ = pc::mouse::visible() && !ended_;
    drawn_x_ = pc::mouse::x();
    drawn_y_ = pc::mouse::y();
    std::memcpy(drawn_shape_.data(), pc::mouse::shape(), 64);
    if (drawn_visible_) overlay_pointer(pic, drawn_x_, drawn_y_, drawn_shape_.data());
    std::memcpy(drawn_vram_.data(), pc::vram(), pc::kVramSize);
    drawn_mode_ = pc::video_mode();
    int y0 = kScreenHeight, y1 = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
      const uint8_t* row = &pic[size_t(y) * kScreenWidth];
      if (!first_ && std::memcmp(row, &shown_[size_t(y) * kScreenWidth], kScreenWidth) == 0)
        continue;
      y0 = std::min(y0, y);
      y1 = y + 1;
      to_rgba(row, &rgba_[size_t(2 * y) * kScreenWidth * 4]);
    }
    first_ = false;
    shown_ = pic;
    if (y0 < y1) web_show(rgba_.data(), y0, y1);
  }

  // A picture row as two rows of RGBA pixels, white where lit, black
  // elsewhere, opaque.
  static void to_rgba(const uint8_t* row, uint8_t* out) {
    uint8_t* twice = out + kScreenWidth * 4;
#ifdef __wasm_simd128__
    // Sixteen pixels at a time: each byte, 0 or 0xFF, fans out to a pixel's
    // three colour bytes beside an opaque alpha.
    const v128_t zero = wasm_i64x2_splat(0), opaque = wasm_i8x16_splat(-1);
    static_assert(kScreenWidth % 16 == 0);
    for (int x = 0; x < kScreenWidth; x += 16) {
      const v128_t lit = wasm_i8x16_ne(wasm_v128_load(row + x), zero);
      const v128_t px[4] = {
          wasm_i8x16_shuffle(lit, opaque, 0, 0, 0, 16, 1, 1, 1, 16, 2, 2, 2, 16, 3, 3, 3, 16),
          wasm_i8x16_shuffle(lit, opaque, 4, 4, 4, 16, 5, 5, 5, 16, 6, 6, 6, 16, 7, 7, 7, 16),
          wasm_i8x16_shuffle(lit, opaque, 8, 8, 8, 16, 9, 9, 9, 16, 10, 10, 10, 16, 11, 11, 11, 16),
          wasm_i8x16_shuffle(lit, opaque, 12, 12, 12, 16, 13, 13, 13, 16, 14, 14, 14, 16, 15, 15,
                             15, 16)};
      for (int k = 0; k < 4; ++k) {
        wasm_v128_store(out + 4 * x + 16 * k, px[k]);
        wasm_v128_store(twice + 4 * x + 16 * k, px[k]);
      }
    }
#else
    for (int x = 0; x < kScreenWidth; ++x) {
      const uint8_t v = row[x] ? 255 : 0;
      out[4 * x] = out[4 * x + 1] = out[4 * x + 2] = v;
      out[4 * x + 3] = 255;
    }
    std::memcpy(twice, out, kScreenWidth * 4);
#endif
  }

  std::vector<uint8_t> rgba_;  // 640 x 400, what the canvas shows
  Picture shown_{};
  bool first_ = true;
  std::array<uint8_t, pc::kVramSize> drawn_vram_{};
  std::array<uint16_t, 32> drawn_shape_{};
  int drawn_mode_ = -1, drawn_x_ = -1, drawn_y_ = -1;
  bool drawn_visible_ = false, ended_ = false;
  uint64_t last_yield_ = 0;
  uint64_t now_ = 0;  // us, the last reading of the clock
  int calls_since_reading_ = 0;
  int calls_per_reading_ = kCallsPerReading;
};

// The page's options are the command line's; those of a terminal have no
// place there, and are named as such before the command line's own checks,
// whose reasons ("needs --script FILE") would send a visitor the wrong way.
bool page_options(int argc, const char* const* argv, std::string& error) {
  struct Terminal {
    std::string_view name, why;
  };
  static constexpr Terminal kTerminal[] = {
      {"--headless", "a page has no input script"},
      {"--script", "a page has no input script"},
      {"--convert", "a page converts no files: use brindlex --convert"},
      {"--help", "a page shows no usage text"},
      {"--version", "a page shows no usage text"},
      {"--search", "a page runs no searches: use brindlex --search"},
      {"--merge", "a page runs no searches: use brindlex --search"},
      {"--out", "a page runs no searches: use brindlex --search"},
      {"--jobs", "a page runs no searches: use brindlex --search"},
      {"--shard", "a page runs no searches: use brindlex --search"},
      {"--resume", "a page runs no searches: use brindlex --search"},
  };
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const std::string_view name = arg.substr(0, arg.find('='));
    for (const Terminal& t : kTerminal)
      if (name == t.name) {
        error = std::string(name) + " is not for the page: " + std::string(t.why);
        return false;
      }
  }
  return true;
}

}  // namespace
}  // namespace host

// The program's generations so far, for the page's figures and its tests.
extern "C" EMSCRIPTEN_KEEPALIVE double brindlex_generations() {
  return double(brindlex::generations);
}

// Whether the program waits between commands, past the title: for the page's tests.
extern "C" EMSCRIPTEN_KEEPALIVE int brindlex_command_level() {
  return brindlex::at_command_level() ? 1 : 0;
}

// The page has queued an event for the next poll.
extern "C" EMSCRIPTEN_KEEPALIVE void brindlex_input_arrived() { g_input_arrived = true; }

// Keys and mouse presses that wait for the program to take them: a test's
// next click waits for none, since keys and presses are read apart and two
// presses before the program looks count as one.
extern "C" EMSCRIPTEN_KEEPALIVE int brindlex_input_pending() {
  return web_events_waiting() + pc::bios::queued_keys() + (pc::mouse::press_pending() ? 1 : 0);
}

int main(int argc, char** argv) {
  host::Options opt;
  std::string error;
  if (!host::page_options(argc, argv, error) || !host::parse_options(argc, argv, opt, error)) {
    web_fail(("brindlex: " + error).c_str());
    return 2;
  }
  if (opt.speed >= 0) pc::set_go_speed(opt.speed);
  // The page's memory is 32-bit: a budget beyond it is as good as no bound.
  if (opt.heap >= 0)
    brindlex::set_heap_budget(size_t(std::min<int64_t>(opt.heap, int64_t(SIZE_MAX))));
  pc::mouse::install(!opt.no_mouse);
  web_configure(opt.scale, pc::mouse::vector_offset() || pc::mouse::vector_segment());
  brindlex::set_clipboard_writer(host::give_cut);
  brindlex::set_desktop_done([](brindlex::DesktopAct, bool done) {
    if (done) web_succeeded();
  });
  // Emscripten starts with a umask of 0777, under which every new file would
  // be written unreadable; a new file gets the usual 0644 instead.
  umask(022);

  // The page lives until the program ends: it may still present from its exit
  // handlers, and the screen Quit leaves is shown when the page says it ended.
  static host::Page* const page = new host::Page();
  host::install(page);
  std::atexit([] { page->show_last(); });
  brindlex::set_program_dir("/brindlex");
  brindlex::program_main();
}
