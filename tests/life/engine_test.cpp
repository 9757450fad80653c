// SPDX-License-Identifier: MIT
// The generation engines: the word-parallel engine, on every path this
// processor has, against the per-cell reference on random soups, on quiet
// layouts and on soups left to settle; the dead frame, initlife on drawn
// text, and the row selection that lets still and empty universes cost
// nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "life/cells.h"
#include "life/life.h"
#include "pc/cga.h"
#include "universe_support.h"

namespace brindlex {
namespace {

using testing::Geometry;
using testing::kNormal;
using testing::kPaths;
using testing::kWide;
using testing::OffscreenUniverse;
using testing::Path;
using testing::UniverseState;

using Engine = void (*)();

void dolife_words64() {
  testing::use_path(testing::kWords64);
  dolife();
}

void dolife_avx2() {
  testing::use_path(testing::kAvx2);
  dolife();
}

TEST(LifeRule, HoldsB3S23OverTheNineBitNeighbourhood) {
  for (int i = 0; i < 512; ++i) {
    const int neighbours = __builtin_popcount(i & ~8);
    const bool live = i & 8;
    const bool next = neighbours == 3 || (live && neighbours == 2);
    EXPECT_EQ(liferule[i], next ? 0x80 : 0x00) << "index " << i;
  }
}

struct SoupCase {
  Geometry geometry;
  int percent;
  Path path;
};

class EngineOracle : public ::testing::TestWithParam<SoupCase> {
 protected:
  void TearDown() override { testing::default_path(); }
};

// Image bytes are random junk everywhere (non-cell pixels, the magnifier area
// right of the universe, the border column, the border rows) before initlife,
// so both engines also see whatever initlife leaves behind. Every 7th
// generation a few cells are written by hand, most of them into quiet rows.
TEST_P(EngineOracle, FastEngineMatchesTheReferenceBitForBit) {
  const SoupCase& sc = GetParam();
  if (!testing::path_available(sc.path))
    GTEST_SKIP() << "no " << sc.path.name << " path in this build or on this processor";
  testing::use_path(sc.path);
  set_lifeseg(lifeimage);
  testing::use_geometry(sc.geometry);
  std::mt19937 rng(1234 + sc.percent);
  std::uniform_int_distribution<int> byte(0, 255), pct(0, 99);
  uint8_t* img = universe_image();
  for (int i = 0; i < 16384; ++i) img[i] = static_cast<uint8_t>(byte(rng) & 0xAA);
  for (int y = 0; y < 200; ++y)
    for (int c = 0; c < 4 * lifechrs; ++c)
      if (pct(rng) < sc.percent) img[pc::row_offset(y) + (c >> 2)] |= 0x40 >> 2 * (c & 3);
  for (int y = 0; y < 200; ++y)
    for (int k = lifechrs; k < 80; ++k)
      img[pc::row_offset(y) + k] = static_cast<uint8_t>(byte(rng));
  initlife();

  const uint64_t generations_before = generations;
  UniverseState fast, reference;
  fast.take();
  reference.take();
  std::uniform_int_distribution<int> row(0, liferows - 1), col(0, lifecols - 1);
  for (int gen = 1; gen <= 300; ++gen) {
    if (gen % 7 == 0) {
      std::vector<std::array<int, 3>> edits;
      for (int i = 0; i < 6; ++i) edits.push_back({row(rng), col(rng), byte(rng) & 1});
      for (UniverseState* s : {&fast, &reference}) {
        s->put();
        for (auto [r, c, v] : edits) putlife(r, c, v);
        s->take();
      }
    }
    fast.put();
    dolife();
    fast.take();
    reference.put();
    dolife_reference();
    reference.take();
    for (int i = 0; i < 16384; ++i) {
      ASSERT_EQ(fast.image[i], reference.image[i])
          << "image byte " << std::hex << i << std::dec << " after generation " << gen;
      ASSERT_EQ(fast.shadow[i], reference.shadow[i])
          << "result byte " << std::hex << i << std::dec << " after generation " << gen;
    }
  }
  EXPECT_EQ(generations - generations_before, 600u);  // both kinds count
}

// Every density on the vector paths, and a few on the 64-bit one.
std::vector<SoupCase> soup_cases() {
  std::vector<SoupCase> cases;
  for (const Path& path : {testing::kAvx512Bits, testing::kAvx512, testing::kAvx2})
    for (const Geometry& g : {kNormal, kWide})
      for (int percent : {5, 20, 35, 60}) cases.push_back({g, percent, path});
  for (auto [g, percent] : {std::pair{kNormal, 35}, {kWide, 5}, {kWide, 60}})
    cases.push_back({g, percent, testing::kWords64});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Soups, EngineOracle, ::testing::ValuesIn(soup_cases()),
                         [](const auto& info) {
                           return std::string(info.param.path.name) + "_" +
                                  info.param.geometry.name + "_" +
                                  std::to_string(info.param.percent);
                         });

// One generation of dolife from the state as it stands, against
// dolife_reference from the same state; dolife's state is kept.
void expect_step_matches_reference(const char* what, int gen) {
  UniverseState before, fast, reference;
  before.take();
  dolife();
  fast.take();
  before.put();
  dolife_reference();
  reference.take();
  fast.put();
  for (int i = 0; i < 16384; ++i) {
    ASSERT_EQ(fast.image[i], reference.image[i])
        << what << ": image byte " << std::hex << i << std::dec << " in generation " << gen;
    ASSERT_EQ(fast.shadow[i], reference.shadow[i])
        << what << ": result byte " << std::hex << i << std::dec << " in generation " << gen;
  }
}

void soup(uint32_t seed, int percent) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> pct(0, 99);
  for (int r = 0; r < liferows; ++r)
    for (int c = 0; c < lifecols; ++c)
      if (pct(rng) < percent) putlife(r, c, 1);
}

struct SettledCase {
  Geometry geometry;
  Path path;
};

class SettledOracle : public ::testing::TestWithParam<SettledCase> {
 protected:
  void SetUp() override {
    if (!testing::path_available(GetParam().path))
      GTEST_SKIP() << "no " << GetParam().path.name << " path in this build or on this processor";
    testing::use_path(GetParam().path);
    set_lifeseg(lifeimage);
    testing::use_geometry(GetParam().geometry);
    clrlife();
  }
  void TearDown() override {
    cga_lifeseg();
    testing::default_path();
  }
};

// A soup left to settle into still lifes, blinkers and a few longer
// oscillators, where most computed rows repeat what they were two generations
// before: a step every 25 generations on the way and every step of the end
// against the reference. In the ash a cell is written, the universe moves to
// display memory, and the image and records go back to an earlier state of
// their own: each must be seen at once.
TEST_P(SettledOracle, LongRunsMatchTheReference) {
  soup(35, 35);
  constexpr int kSettle = 6000, kEnd = 300;
  for (int gen = 1; gen <= kSettle; ++gen) {
    if (gen % 25 == 0)
      ASSERT_NO_FATAL_FAILURE(expect_step_matches_reference("settling", gen));
    else
      dolife();
  }
  UniverseState two_ago;
  two_ago.take();
  dolife();
  dolife();
  UniverseState now;
  now.take();
  int repeating = 0;
  for (int y = 1; y <= 198; ++y)
    repeating += std::memcmp(two_ago.image.data() + pc::row_offset(y),
                             now.image.data() + pc::row_offset(y), lifechrs) == 0;
  EXPECT_GT(repeating, 150) << "the soup has not settled: the runs below test little";

  for (int gen = 1; gen <= kEnd; ++gen) {
    if (gen == 100) putlife(liferows / 2, lifecols / 2, getlife(liferows / 2, lifecols / 2) == 0);
    if (gen == 150) {
      std::memcpy(pc::vram(), universe_image(), 16384);
      cga_lifeseg();
    }
    if (gen == 200) two_ago.put();
    ASSERT_NO_FATAL_FAILURE(expect_step_matches_reference("settled", gen));
  }
}

// Two universes stepped in turn through the same engine, as the second
// universe of Swap may be: each call sees the other universe's rows in the
// memory of two calls before.
TEST_P(SettledOracle, TwoUniversesInTurnMatchTheReference) {
  soup(1, 35);
  for (int gen = 0; gen < 3000; ++gen) dolife();
  UniverseState first;
  first.take();
  clrlife();
  soup(2, 20);
  for (int gen = 0; gen < 3000; ++gen) dolife();
  UniverseState second;
  second.take();
  for (int round = 1; round <= 150; ++round)
    for (UniverseState* u : {&first, &second}) {
      u->put();
      ASSERT_NO_FATAL_FAILURE(
          expect_step_matches_reference(u == &first ? "first" : "second", round));
      u->take();
    }
}

// What may change between two calls in a settled universe, each tried on a
// row the engine takes from its memory (a blinker's, or a still row's): the
// edit, then steps against the reference, so that whatever the engine kept of
// the row must be seen to be out of date at once.
struct Edit {
  const char* name;
  // The pixel row, a byte of it holding a cell, and the image.
  void (*apply)(int y, int k, uint8_t* img);
  bool still;  // on a still row, else on a blinker's row
};

void set_between_cells(int y, int k, uint8_t* img) { img[pc::row_offset(y) + k] |= 0x20; }
void set_between_cells_last_byte(int y, int, uint8_t* img) {
  img[pc::row_offset(y) + lifechrs - 1] |= 0x02;
}
void flip_a_cell_of_one_word(int y, int k, uint8_t*) {
  putlife(y - 1, 4 * k + 1, getlife(y - 1, 4 * k + 1) == 0);
}
void flip_a_cell_of_the_last_word(int y, int, uint8_t*) {
  putlife(y - 1, lifecols - 5, getlife(y - 1, lifecols - 5) == 0);
}
void change_a_record_byte(int y, int k, uint8_t*) { result[pc::row_offset(y) + k] ^= 0x44; }
void clear_both_flags(int y, int, uint8_t*) {
  result[pc::row_offset(y) + kChangeFlag] = 0;
  result[pc::row_offset(y) + kPendingFlag] = 0;
}
void change_the_bytes_past_the_universe(int y, int, uint8_t* img) {
  img[pc::row_offset(y) + lifechrs] ^= 0xFF;
}

constexpr Edit kEdits[] = {
    {"a pixel between cells", set_between_cells, false},
    {"a pixel between cells of a still row", set_between_cells, true},
    {"a pixel between cells in the last byte", set_between_cells_last_byte, false},
    {"a cell in one word", flip_a_cell_of_one_word, false},
    {"a cell in one word of a still row", flip_a_cell_of_one_word, true},
    {"a cell in the last word", flip_a_cell_of_the_last_word, false},
    {"a byte of the record", change_a_record_byte, false},
    {"a byte of a still row's record", change_a_record_byte, true},
    {"both flags cleared", clear_both_flags, false},
    {"the bytes past the universe", change_the_bytes_past_the_universe, false},
};

TEST_P(SettledOracle, EditsBetweenCallsAreSeen) {
  soup(35, 35);
  for (int gen = 0; gen < 4000; ++gen) dolife();
  for (const Edit& edit : kEdits) {
    // Settled again (the memory compares every row at least every 32
    // calls while it is of use), then rows of the kind the edit wants, a few
    // far apart, each with a byte that holds a cell.
    for (int gen = 0; gen < 100; ++gen) dolife();
    UniverseState states[3];
    for (UniverseState& state : states) {
      state.take();
      dolife();
    }
    states[2].put();  // as the engine left it: the memory's next call
    auto row = [&](int t, int y) { return states[t].image.data() + pc::row_offset(y); };
    std::vector<std::pair<int, int>> rows;
    for (int y = 2; y < 198 && rows.size() < 4; ++y) {
      const bool again = std::memcmp(row(0, y), row(2, y), lifechrs) == 0;
      const bool still = std::memcmp(row(0, y), row(1, y), lifechrs) == 0;
      if (!again || still != edit.still) continue;
      for (int k = 0; k + 1 < lifechrs; ++k)
        if (row(2, y)[k] != 0) {
          rows.emplace_back(y, k);
          y += 40;
          break;
        }
    }
    ASSERT_FALSE(rows.empty()) << edit.name << ": no such row in the ash";
    for (auto [y, k] : rows) edit.apply(y, k, universe_image());
    for (int gen = 1; gen <= 6; ++gen)
      ASSERT_NO_FATAL_FAILURE(expect_step_matches_reference(edit.name, gen));
    // The same again, then the rows put back as they were a generation
    // before: as the other side of the memory last saw them.
    for (int gen = 0; gen < 100; ++gen) dolife();
    UniverseState before;
    before.take();
    for (auto [y, k] : rows) edit.apply(y, k, universe_image());
    ASSERT_NO_FATAL_FAILURE(expect_step_matches_reference(edit.name, 7));
    UniverseState after;
    after.take();
    for (auto [y, k] : rows)
      std::memcpy(after.image.data() + pc::row_offset(y), before.image.data() + pc::row_offset(y),
                  80);
    after.put();
    for (int gen = 8; gen <= 12; ++gen)
      ASSERT_NO_FATAL_FAILURE(expect_step_matches_reference(edit.name, gen));
    // A settled state put back after one generation from the edited rows:
    // the call that saw the edit must leave intact what the other parity
    // still takes from it.
    for (int gen = 0; gen < 100; ++gen) dolife();
    UniverseState settled;
    settled.take();
    ASSERT_NO_FATAL_FAILURE(expect_step_matches_reference(edit.name, 13));
    for (auto [y, k] : rows) edit.apply(y, k, universe_image());
    ASSERT_NO_FATAL_FAILURE(expect_step_matches_reference(edit.name, 14));
    settled.put();
    for (int gen = 15; gen <= 18; ++gen)
      ASSERT_NO_FATAL_FAILURE(expect_step_matches_reference(edit.name, gen));
  }
}

std::vector<SettledCase> settled_cases() {
  std::vector<SettledCase> cases;
  for (const Path& path : kPaths)
    for (const Geometry& g : {kNormal, kWide}) cases.push_back({g, path});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Ash, SettledOracle, ::testing::ValuesIn(settled_cases()),
                         [](const auto& info) {
                           return std::string(info.param.path.name) + "_" +
                                  info.param.geometry.name;
                         });

// Layouts where only a few rows are computed, so the engine's row set, its
// pairs side by side and the old row it hands from pair to pair all show:
// active rows with gaps of one to four rows, a single cell written into a
// settled universe, and a row whose pending flag is set while its change
// flag is clear (copy_back still copies it in).
struct QuietCase {
  const char* name;
  void (*draw)();
};

void blinkers_with_gaps() {
  int r = 1;
  for (int gap = 1; r + 3 < liferows; gap = gap % 4 + 1, r += 3 + gap)
    for (int c : {0, 60, lifecols - 3})
      for (int k = 0; k < 3; ++k) putlife(r, c + k, 1);
}

void blocks_then_one_cell() {
  for (int r = 0; r + 1 < liferows; r += 5)
    for (int c = 0; c + 1 < lifecols; c += 5)
      for (auto [dr, dc] : {std::pair{0, 0}, {0, 1}, {1, 0}, {1, 1}}) putlife(r + dr, c + dc, 1);
  dolife_reference();
  dolife_reference();
  putlife(101, 52, 1);
}

void stale_pending_flag() {
  for (int c = 10; c < 13; ++c) putlife(20, c, 1);
  result[pc::row_offset(150) + kPendingFlag] = 0x14;
  std::memset(result + pc::row_offset(150), 0x11, lifechrs);
}

class QuietUniverse : public ::testing::TestWithParam<QuietCase> {};

TEST_P(QuietUniverse, FastEngineMatchesTheReference) {
  for (const Geometry& g : {kNormal, kWide})
    for (const Path& path : kPaths) {
      if (!testing::path_available(path)) continue;
      testing::use_path(path);
      set_lifeseg(lifeimage);
      testing::use_geometry(g);
      clrlife();
      GetParam().draw();
      UniverseState fast, reference;
      fast.take();
      reference.take();
      for (int gen = 1; gen <= 12; ++gen) {
        fast.put();
        dolife();
        fast.take();
        reference.put();
        dolife_reference();
        reference.take();
        ASSERT_TRUE(fast.image == reference.image)
            << g.name << " " << path.name << " generation " << gen;
        ASSERT_TRUE(fast.shadow == reference.shadow)
            << g.name << " " << path.name << " generation " << gen;
      }
    }
  testing::default_path();
}

INSTANTIATE_TEST_SUITE_P(Layouts, QuietUniverse,
                         ::testing::Values(QuietCase{"blinkers_with_gaps", blinkers_with_gaps},
                                           QuietCase{"blocks_then_one_cell", blocks_then_one_cell},
                                           QuietCase{"stale_pending_flag", stale_pending_flag}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FrameCase {
  Geometry geometry;
  const char* engine_name;
  Engine engine;
};

class Frame : public ::testing::TestWithParam<FrameCase> {
 protected:
  void SetUp() override {
    if (GetParam().engine == dolife_avx2 && !testing::path_available(testing::kAvx2))
      GTEST_SKIP() << "no avx2 path in this build or on this processor";
    set_lifeseg(lifeimage);
    testing::use_geometry(GetParam().geometry);
    clrlife();
  }
  void TearDown() override { testing::default_path(); }
  void step() { GetParam().engine(); }
  std::vector<std::pair<int, int>> live() { return testing::live_cells(liferows, lifecols); }
};

TEST_P(Frame, BlocksInTheCornersAreStable) {
  const int br = liferows - 2, bc = lifecols - 2;
  std::vector<std::pair<int, int>> cells;
  for (auto [r, c] : {std::pair{0, 0}, {0, bc}, {br, 0}, {br, bc}})
    for (int dr = 0; dr < 2; ++dr)
      for (int dc = 0; dc < 2; ++dc) cells.emplace_back(r + dr, c + dc);
  for (auto [r, c] : cells) putlife(r, c, 1);
  std::sort(cells.begin(), cells.end());
  for (int gen = 0; gen < 3; ++gen) {
    step();
    EXPECT_EQ(live(), cells) << "generation " << gen + 1;
  }
}

// A blinker lying along an edge would need a cell in the frame to turn: it
// becomes a domino, which dies in the second generation.
TEST_P(Frame, BlinkersAlongTheEdgesBecomeDominoesAndDie) {
  const int last_row = liferows - 1, last_col = lifecols - 1;
  struct Edge {
    const char* name;
    std::vector<std::pair<int, int>> blinker, domino;
  };
  const std::vector<Edge> edges = {
      {"row 0", {{0, 99}, {0, 100}, {0, 101}}, {{0, 100}, {1, 100}}},
      {"last row",
       {{last_row, 49}, {last_row, 50}, {last_row, 51}},
       {{last_row - 1, 50}, {last_row, 50}}},
      {"column 0", {{49, 0}, {50, 0}, {51, 0}}, {{50, 0}, {50, 1}}},
      {"last column",
       {{149, last_col}, {150, last_col}, {151, last_col}},
       {{150, last_col - 1}, {150, last_col}}},
  };
  for (const Edge& e : edges) {
    clrlife();
    for (auto [r, c] : e.blinker) putlife(r, c, 1);
    step();
    EXPECT_EQ(live(), e.domino) << e.name;
    step();
    EXPECT_TRUE(live().empty()) << e.name;
    // Nothing was ever born in the frame.
    for (int y : {0, 199})
      for (int k = 0; k < lifechrs; ++k) EXPECT_EQ(testing::image_row(y)[k], 0) << e.name;
    for (int y = 1; y <= 198; ++y)
      EXPECT_EQ(testing::image_row(y)[lifechrs - 1] & 1, 0) << e.name << " pixel row " << y;
  }
}

// Sentinels in the result bytes of every record show what an engine writes.
TEST_P(Frame, AnEmptyUniverseComputesNothingAndWritesNothing) {
  for (int y = 0; y < 200; ++y) std::memset(result + pc::row_offset(y), 0xE7, 78);
  UniverseState before;
  before.take();
  step();
  UniverseState after;
  after.take();
  EXPECT_TRUE(before.image == after.image);
  EXPECT_TRUE(before.shadow == after.shadow);
}

TEST_P(Frame, OnlyRowsWithinOneRowOfAChangeAreComputed) {
  for (int c = 30; c < 33; ++c) putlife(100, c, 1);  // a blinker on pixel row 101
  for (int y = 0; y < 200; ++y) std::memset(result + pc::row_offset(y), 0xE7, 78);
  step();
  for (int y = 1; y <= 198; ++y) {
    const bool computed = y >= 100 && y <= 102;
    const uint8_t* rec = result + pc::row_offset(y);
    EXPECT_EQ(rec[0] == 0xE7, !computed) << "pixel row " << y;
    // Bytes lifechrs to 77 carry nothing: no engine writes them.
    EXPECT_EQ(rec[lifechrs], 0xE7) << "pixel row " << y;
    EXPECT_EQ(rec[77], 0xE7) << "pixel row " << y;
  }
  EXPECT_NE(testing::pending_flag(101), 0);
}

TEST_P(Frame, ACellWrittenIntoAStillRegionIsSeenByTheNextGeneration) {
  for (auto [r, c] : {std::pair{40, 40}, {40, 41}, {41, 40}, {41, 41}}) putlife(r, c, 1);
  step();
  step();
  for (int y = 0; y < 200; ++y) ASSERT_EQ(testing::change_flag(y), 0) << "pixel row " << y;
  putlife(42, 40, 1);  // (41, 40) now has four neighbours
  step();
  EXPECT_EQ(getlife(41, 40), 0);
  EXPECT_EQ(getlife(42, 40), -1);
  EXPECT_EQ(getlife(42, 41), -1);  // born of (41, 40), (41, 41), (42, 40)
}

INSTANTIATE_TEST_SUITE_P(BothEngines, Frame,
                         ::testing::Values(FrameCase{kNormal, "fast", dolife},
                                           FrameCase{kWide, "fast", dolife},
                                           FrameCase{kNormal, "words64", dolife_words64},
                                           FrameCase{kWide, "words64", dolife_words64},
                                           FrameCase{kNormal, "avx2", dolife_avx2},
                                           FrameCase{kWide, "avx2", dolife_avx2},
                                           FrameCase{kNormal, "reference", dolife_reference},
                                           FrameCase{kWide, "reference", dolife_reference}),
                         [](const auto& info) {
                           return std::string(info.param.engine_name) + "_" +
                                  info.param.geometry.name;
                         });

TEST(Initlife, DrawnTextBecomesCellsOnOddPixelColumns) {
  cga_lifeseg();
  ASSERT_TRUE(lifeseg_is_screen());
  testing::use_geometry(kNormal);
  uint8_t* vram = pc::vram();
  std::mt19937 rng(7);
  for (int i = 0; i < 16384; ++i) result[i] = static_cast<uint8_t>(rng());
  const std::string title = "Brindlex";
  for (size_t i = 0; i < title.size(); ++i)
    pc::draw_glyph(0, 20 + int(i), title[i]);  // crosses row 0
  for (size_t i = 0; i < title.size(); ++i)
    pc::draw_glyph(12, 44 + int(i), title[i]);  // across 400
  std::vector<uint8_t> drawn(vram, vram + 16384);
  initlife();
  for (int y = 0; y < 200; ++y) {
    const int off = pc::row_offset(y);
    uint8_t live = 0;
    for (int k = 0; k < 80; ++k) {
      uint8_t expect = drawn[off + k];
      if (k < 50) expect &= 0x55;
      if (k < 50 && (y == 0 || y == 199)) expect = 0;
      EXPECT_EQ(vram[off + k], expect) << "pixel row " << y << " byte " << k;
      if (k < 50) {
        live |= drawn[off + k] & 0x55;
        EXPECT_EQ(result[off + k], 0);
      }
    }
    // The flags come from the masked contents, border rows included.
    EXPECT_EQ(result[off + kChangeFlag], live) << "pixel row " << y;
    EXPECT_EQ(result[off + kPendingFlag], live) << "pixel row " << y;
  }
}

TEST(Clrlife, ClearsTheUniverseFlagsAndNextStatesOnly) {
  set_lifeseg(lifeimage);
  testing::use_geometry(kWide);
  uint8_t* img = universe_image();
  for (int i = 0; i < 16384; ++i) img[i] = result[i] = 0xFF;
  clrlife();
  for (int y = 0; y < 200; ++y) {
    const int off = pc::row_offset(y);
    for (int k = 0; k < 80; ++k) EXPECT_EQ(img[off + k], k < 72 ? 0 : 0xFF);
    for (int k = 0; k < 78; ++k) EXPECT_EQ(result[off + k], k < 72 ? 0 : 0xFF);
    EXPECT_EQ(result[off + kChangeFlag], 0);
    EXPECT_EQ(result[off + kPendingFlag], 0);
  }
}

TEST(Lifeseg, RoundsUpToSixteenBytesAndNamesWhichImage) {
  EXPECT_TRUE(lifeseg_is_screen());
  uint8_t* base = lifeimage_base();
  EXPECT_EQ(reinterpret_cast<uintptr_t>(base) % 16, 0u);
  EXPECT_GE(base, lifeimage);
  EXPECT_LT(base, lifeimage + 16);
  set_lifeseg(lifeimage + 1);
  EXPECT_EQ(lifeseg, base + 16);
  set_lifeseg(base);
  EXPECT_EQ(lifeseg, base);
  EXPECT_FALSE(lifeseg_is_screen());
  cga_lifeseg();
  EXPECT_EQ(lifeseg, pc::vram());
}

}  // namespace
}  // namespace brindlex
