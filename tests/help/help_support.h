// SPDX-License-Identifier: MIT
// What the help tests share: the command level brought up in a scratch
// directory of its own (the current directory of the search), PATH unset and
// no executable folder, and ways to write help files and to look at a topic
// while the viewer shows it.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/shell_fixture.h"

namespace brindlex::testing {

class HelpTest : public ShellTest {
 public:
  void SetUp() override;
  void TearDown() override;

  // Writes a file (directories on the way are made) below the scratch directory.
  std::string write(const std::string& rel, const std::string& text) const;
  std::string mkdir(const std::string& rel) const;

  // 25 rows of 80 characters read back from the screen.
  using Screen = std::array<std::string, 25>;
  static Screen screen();
  static std::vector<uint8_t> vram_copy();

  // Runs Help: `choose` is queued first (a key, or nothing when 0); once the
  // closing line of a topic is up the screen is read and Space closes it.
  // Returns that screen, or 25 empty strings when no topic was shown.
  Screen help_with(uint16_t choose);
  // The screen at the Help menu's first wait for a choice; Esc closes it.
  Screen menu_screen();

  // The watch of help_with on its own, for Help reached another way: queued
  // behind what is queued already; seen() is the screen it read.
  void start_watch();
  void stop_watch() { watching_ = false; }
  const Screen& seen() const { return seen_; }
  bool close_with_click = false;  // the watch closes the topic with a left click

  static constexpr const char* kClosing = "[ Press any key to continue... ]";

  std::string dir;  // the scratch directory, without a trailing "/"

 private:
  void watch();
  std::string old_cwd_;
  Screen seen_;
  int watch_polls_ = 0;
  bool watching_ = false;
};

}  // namespace brindlex::testing
