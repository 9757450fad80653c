// SPDX-License-Identifier: MIT
// The universe image and the generation engine. The universe is a picture in
// the adapter's interlaced layout: cell (r, c) is pixel row r + 1, byte c / 4,
// bit 40h >> 2 * (c % 4). It lives in display memory or in lifeimage.
#pragma once
#include <cstdint>

namespace brindlex {

extern uint16_t liferows;  // 198
extern uint16_t lifecols;  // 199, or 287 in the wide view
extern uint16_t lifechrs;  // 50, or 72 in the wide view
extern uint8_t* lifeseg;   // the image that holds the universe
extern uint8_t lifeimage[16400];
extern uint8_t result[16384];  // next states; byte 78 change flag, 79 pending flag of each row
extern const uint8_t liferule[512];
extern uint64_t generations;  // every dolife since start

constexpr int kChangeFlag = 78, kPendingFlag = 79;

void set_lifeseg(uint8_t* address);  // the image at the first 16-byte boundary at or after address
void cga_lifeseg();
bool lifeseg_is_screen();
uint8_t* lifeimage_base();  // lifeimage rounded up to 16 bytes

// lifeseg, pointed at display memory if nothing has named an image yet.
uint8_t* universe_image();

void initlife();
void clrlife();
void dolife();  // the word-parallel engine
// Whether dolife (and getrow) use vector registers: 256-bit ones on x86 when
// the processor has them, WebAssembly's 128-bit ones in a page built with
// -msimd128; the tests clear it to check the 64-bit path as well.
extern bool dolife_vectors;
// Whether this build has a vector path and this processor can run it.
bool dolife_vectors_available();
// Whether dolife, where it uses vector registers, uses the 512-bit ones: set
// when the processor has AVX-512F/BW/VL; the tests clear it to check the
// 256-bit path as well. getrow stays with 256 bits either way.
extern bool dolife_512;
bool dolife_512_available();
// Whether the 512-bit path also takes AVX-512 VBMI2's funnel shifts and
// GFNI's bit-matrix product: set where the processor has both; the tests
// clear it to check the plain AVX-512F/BW/VL path as well.
extern bool dolife_512_bits;
bool dolife_512_bits_available();
void dolife_reference();  // one table lookup per cell: the oracle and the baseline
// The last step of dolife_reference: change := pending, changed rows into the
// image. dolife leaves the same image, records and flags without it.
void copy_back();

void reset_life();  // the geometry, images and counts of a new start

}  // namespace brindlex
