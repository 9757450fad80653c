// SPDX-License-Identifier: MIT
// The program as a front end starts it: start-up, then the command level's
// main loop, which only Quit ends (it ends the process).
#pragma once

namespace brindlex {

// Graphics mode 6, the mouse reset with its pointer hidden, a clear screen.
void take_screen();
// The universe's frame, the magnifier and the command menu, as the command
// level shows them.
void draw_command_level();
// Takes over the screen, shows the title and lets it live a little, and
// brings back the universe saved on the last Quit.
void start_up();
[[noreturn]] void main_loop();
[[noreturn]] void program_main();  // start_up, then main_loop

// Every global of the program back as a new process has it, with the
// emulated PC's power-on (pc::reset) first: the start of a new run in the
// same process (tests, fuzz targets).
void program_reset();

}  // namespace brindlex
