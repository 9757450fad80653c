// SPDX-License-Identifier: MIT
// The video and keyboard firmware (interrupts 10h and 16h): exactly the
// functions the program calls, with the effects it relies on.
#pragma once
#include <cstdint>

namespace pc::bios {

// Video, interrupt 10h.
void set_mode(uint8_t mode);                                // AH=00h
void set_cursor(uint8_t page, uint8_t row, uint8_t col);    // AH=02h
void get_cursor(uint8_t page, uint8_t& row, uint8_t& col);  // AH=03h
// AH=06h. lines 0 clears the window; the fill value is the attribute byte
// (in the graphics modes every byte of the window's pixel rows gets it).
void scroll_up(uint8_t lines, uint8_t attr, uint8_t r1, uint8_t c1, uint8_t r2, uint8_t c2);
void write_char(uint8_t ch, uint8_t page, uint8_t attr, uint16_t count);  // AH=0Ah
void teletype(uint8_t ch, uint8_t page, uint8_t colour);                  // AH=0Eh
void video_state(uint8_t& mode, uint8_t& columns, uint8_t& page);         // AH=0Fh

// Keyboard, interrupt 16h. Codes are scan code high, character low.
uint16_t read_key();             // AH=00h: waits for a key
bool key_ready(uint16_t& code);  // AH=01h: false = zero flag set (no key)

// The firmware's type-ahead buffer, as the keyboard interrupt fills it.
constexpr int kKeyCapacity = 15;
bool push_key(uint16_t code);  // false (and a beep) when the buffer is full
int queued_keys();
uint64_t keys_taken();      // keys read by read_key since power-on
uint64_t keyboard_calls();  // read_key and key_ready calls since power-on

void reset();  // power-on state (tests)

}  // namespace pc::bios
