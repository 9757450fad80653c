// SPDX-License-Identifier: MIT
// The help file on any bytes: its index, then the viewer showing a topic. The
// index keeps at most ten topics with names of at most eight characters at
// offsets inside the file, in order; the viewer, whatever the topic's text
// (control characters, long lines, more lines than the screen), gives back
// the screen exactly as it was and the pointer as it was; in the zoomed view,
// where the viewer redraws the screen, the universe as it was. The first byte
// chooses the topic and the view, the rest is the file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "console/console.h"
#include "console/menu.h"
#include "console/message.h"
#include "fuzz/universe_checks.h"
#include "help/help.h"
#include "life/cells.h"
#include "pc/cga.h"
#include "pc/clock.h"
#include "pc/host.h"
#include "pc/keys.h"
#include "pc/mouse.h"
#include "pc/virtual_host.h"
#include "views/magnifier.h"
#include "views/zoom.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char dir[] = "/tmp/brindlex-fuzz-help-XXXXXX";
  fuzz::require(mkdtemp(dir) != nullptr);
  fuzz::require(chdir(dir) == 0);
  setenv("PATH", "", 1);  // the current directory only
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int choice = (data[0] & 0x7F) % (brindlex::kHelpTopics + 1);
  const bool zoomed = data[0] & 0x80;
  const std::vector<uint8_t> text(data + 1, data + size);
  FILE* f = std::fopen(brindlex::kHelpFile, "wb");
  fuzz::require(f != nullptr);
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);

  pc::reset();
  static host::QueueHost queue;
  queue.reset();
  host::install(&queue);
  brindlex::vid_set_mode(6);
  brindlex::m_init();
  brindlex::cga_lifeseg();
  brindlex::clrlife();
  for (int c = 0; c < brindlex::lifecols; c += 3) brindlex::putlife(c % brindlex::liferows, c, 1);
  brindlex::initmag();
  brindlex::mag();
  brindlex::main_putmenu();
  if (brindlex::zoom_on) brindlex::zoom(0);
  if (zoomed) brindlex::zoom(1);
  brindlex::inithelp();

  int topics = 0;
  long last = -1;
  for (; topics < brindlex::kHelpTopics && brindlex::help_menu[topics].label[0]; ++topics) {
    fuzz::require(std::strlen(brindlex::help_prompts[topics]) <= size_t(brindlex::kHelpName));
    fuzz::require(brindlex::help_offsets[topics] > last &&
                  brindlex::help_offsets[topics] <= long(text.size()));
    last = brindlex::help_offsets[topics];
  }
  fuzz::require(brindlex::help_menu[topics].label[0] == '\0');

  // The Help menu answered with a topic's letter (or one naming none), then
  // any key closes the topic.
  brindlex::msg("");
  std::vector<uint8_t> before(pc::vram(), pc::vram() + pc::kVramSize);
  const std::vector<uint8_t> universe(brindlex::lifeimage_base(),
                                      brindlex::lifeimage_base() + 16384);
  const int level = pc::mouse::level();
  const uint16_t key = choice < topics ? brindlex::help_menu[choice].key : uint16_t('q');
  queue.key(key);
  queue.key(pc::key::Esc);
  try {
    brindlex::dohelp();
  } catch (const pc::Stall&) {
    std::abort();  // the viewer waited for more than a topic key and a key
  }
  host::install(nullptr);
  fuzz::require(pc::mouse::level() == level);
  if (zoomed)
    fuzz::require(std::memcmp(universe.data(), brindlex::lifeimage_base(), 16384) == 0);
  else
    fuzz::require(std::memcmp(before.data(), pc::vram(), pc::kVramSize) == 0);
  return 0;
}
