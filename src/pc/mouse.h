// SPDX-License-Identifier: MIT
// The mouse driver (interrupt 33h). The pointer is never drawn into display
// memory: the front end draws it over the presented frame while visible().
#pragma once
#include <cstdint>

namespace pc::mouse {

// The two words of the interrupt 33h vector at 0000:00CCh; both zero when no
// driver is installed (--no-mouse).
uint16_t vector_offset();
uint16_t vector_segment();

uint16_t reset();                                       // AX=0000h: 0 = no mouse
void show();                                            // AX=0001h
void hide();                                            // AX=0002h
void status(uint16_t& bx, uint16_t& cx, uint16_t& dx);  // AX=0003h
void press_info(uint16_t button, uint16_t& bx, uint16_t& cx, uint16_t& dx);  // AX=0005h
void set_shape(uint16_t hot_x, uint16_t hot_y, const uint16_t shape[32]);    // AX=0009h

// The driver's state, for the front ends and the state dump.
int level();  // show/hide level: -1 after reset, visible only at 0
bool visible();
const uint16_t* shape();           // 16 AND words, then 16 XOR words
int x();                           // pixel 0..639
int y();                           // pixel 0..199
uint64_t presses_taken();          // press counts handed out by press_info
uint64_t press_checks();           // press_info calls begun
uint64_t pointer_reads();          // status calls that reported the position and buttons
uint64_t pointer_reads_started();  // status calls begun (one more while one is running)
bool press_pending();              // a press counted that press_info has not handed out
int hot_x();                       // the hot spot set with the shape
int hot_y();
bool installed();  // false after install(false)

// The hardware side, fed by the front ends.
void install(bool present);  // present = false: vector zero, reset fails
void host_move(int x, int y);
void host_button(int button, bool down);  // 0 left, 1 right

void reset_all();  // power-on state (tests)

}  // namespace pc::mouse
