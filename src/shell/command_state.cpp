// SPDX-License-Identifier: MIT
// The command level's own state: the video mode found at start and the value
// plotting and painting write.
#include "shell/commands.h"

namespace brindlex {

uint16_t oldmode = 3;
uint16_t onoff = 1;
uint16_t plot_on = 0;
int command_depth = 1;
bool main_loop_running = false;

void reset_commands() {
  oldmode = 3;
  onoff = 1;
  plot_on = 0;
  command_depth = 1;
  main_loop_running = false;
}

}  // namespace brindlex
