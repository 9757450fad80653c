// The command level's own state: the video mode found at start, the generation
// counter of the position line, and the value plotting and painting write.
#include "shell/shell.h"

namespace brindlex {

uint16_t oldmode = 3;
uint16_t gen = 0;
uint16_t onoff = 1;
uint16_t plot_on = 0;
int command_depth = 1;

}  // namespace brindlex
