// SPDX-License-Identifier: MIT
// The shared set-up of the help tests.
#include "help_support.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "help/help.h"
#include "pc/bios.h"
#include "pc/cga.h"
#include "pc/keys.h"
#include "pc/mouse.h"

namespace brindlex::testing {

namespace fs = std::filesystem;

void HelpTest::SetUp() {
  ShellTest::SetUp();
  old_cwd_ = fs::current_path().string();
  char tmpl[] = "/tmp/brindlex-help-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  dir = tmpl;
  fs::current_path(dir);
  unsetenv("PATH");
  set_program_dir(nullptr);
}

void HelpTest::TearDown() {
  fs::current_path(old_cwd_);
  std::error_code ec;
  fs::remove_all(dir, ec);
  ShellTest::TearDown();
}

std::string HelpTest::write(const std::string& rel, const std::string& text) const {
  fs::path p = fs::path(dir) / rel;
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
  return p.string();
}

std::string HelpTest::mkdir(const std::string& rel) const {
  fs::path p = fs::path(dir) / rel;
  fs::create_directories(p);
  return p.string();
}

HelpTest::Screen HelpTest::screen() {
  Screen s;
  for (int r = 0; r < 25; ++r) s[r] = pc::decode_text(r, 0, 80);
  return s;
}

std::vector<uint8_t> HelpTest::vram_copy() {
  return std::vector<uint8_t>(pc::vram(), pc::vram() + pc::kVramSize);
}

HelpTest::Screen HelpTest::help_with(uint16_t choose) {
  if (choose) q.key(choose);
  start_watch();
  dohelp();
  stop_watch();  // a watch left over when Help did nothing stays inert
  return seen_;
}

void HelpTest::start_watch() {
  seen_ = Screen{};
  watch_polls_ = 0;
  watching_ = true;
  q.then([this] { watch(); });
}

// At every poll until the closing line is up; then the screen is read and
// Space closes the topic. A viewer that never shows one gets Esc instead.
void HelpTest::watch() {
  if (!watching_) return;
  if (pc::decode_text(24, 24, 32) == kClosing) {
    seen_ = screen();
    watching_ = false;
    if (close_with_click) {
      pc::mouse::host_button(0, true);
      pc::mouse::host_button(0, false);
    } else {
      pc::bios::push_key(' ');
    }
  } else if (++watch_polls_ < 100000) {
    q.then([this] { watch(); });
  } else {
    watching_ = false;
    pc::bios::push_key(pc::key::Esc);
  }
}

HelpTest::Screen HelpTest::menu_screen() {
  Screen seen;
  q.then([&seen] { seen = screen(); });
  q.key(pc::key::Esc);
  dohelp();
  return seen;
}

}  // namespace brindlex::testing
