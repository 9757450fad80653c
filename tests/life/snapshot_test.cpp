// SPDX-License-Identifier: MIT
// Region snapshots and the heap they live in: the packed records, restores
// over live cells, the four turns, clipping at the edges, clearing a clipped
// rectangle, and running out of memory without leaving anything allocated.
#include "life/snapshot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "life/cells.h"
#include "life/heap.h"
#include "life/life.h"
#include "universe_support.h"

namespace brindlex {
namespace {

using testing::image_row;
using testing::OffscreenUniverse;
using Cells = std::vector<std::pair<int, int>>;

Cells live() { return testing::live_cells(liferows, lifecols); }

TEST_F(OffscreenUniverse, SnapshotStartsAtTheSlotsDefaults) {
  EXPECT_EQ(old, nullptr);
  EXPECT_EQ(cut, nullptr);
  EXPECT_EQ(newdata, 1);
  EXPECT_EQ(cuttop | cutleft | cutbottom | cutright, 0);
  EXPECT_EQ(heap_budget(), kDefaultHeapBudget);
  EXPECT_EQ(heap_used(), 0u);
}

TEST_F(OffscreenUniverse, SnapshotKeepsTheOccupiedStretchAndRestoresItOverLiveCells) {
  putlife(4, 12, 1);
  putlife(4, 17, 1);
  rgn_row* snap = t_save_rgn(3, 10, 5, 20);
  ASSERT_NE(snap, nullptr);
  EXPECT_EQ(snap[0].r_off, 1);
  EXPECT_EQ(snap[0].c_off, 2);
  EXPECT_EQ(snap[0].ncells, 8);
  EXPECT_EQ(snap[0].cells[0], 0x84);
  EXPECT_EQ(snap[1].ncells, 0);
  EXPECT_EQ(heap_used(), 1 + 2 * sizeof(rgn_row));

  clrlife();
  for (int c = 60; c <= 71; ++c) putlife(51, c, 1);
  putlife(50, 62, 1);  // outside every span: kept
  EXPECT_EQ(rest_rgn(snap, 50, 60), 0);
  EXPECT_EQ(live(), (Cells{{50, 62}, {51, 60}, {51, 61}, {51, 62}, {51, 67}, {51, 70}, {51, 71}}));
  EXPECT_NE(testing::change_flag(52), 0);  // the restore went through putlife

  EXPECT_EQ(rest_rgn(snap, 50, 60), 0);  // a snapshot can be put back again
  EXPECT_EQ(free_rgn(snap), 0);
  EXPECT_EQ(heap_used(), 0u);
}

TEST_F(OffscreenUniverse, ARectangleWithoutLiveCellsGivesAnEmptySnapshot) {
  putlife(2, 2, 1);
  rgn_row* snap = save_rgn(3, 0, 197, 198);
  ASSERT_NE(snap, nullptr);
  EXPECT_EQ(snap[0].ncells, 0);
  EXPECT_EQ(heap_used(), sizeof(rgn_row));
  EXPECT_EQ(rest_rgn(snap, 0, 0), 0);
  EXPECT_EQ(live(), (Cells{{2, 2}}));
  EXPECT_EQ(free_rgn(snap), 0);
  EXPECT_EQ(heap_used(), 0u);
}

TEST_F(OffscreenUniverse, ANullSnapshotIsRefused) {
  putlife(0, 0, 1);
  EXPECT_EQ(rest_rgn(nullptr, 0, 0), -1);
  EXPECT_EQ(rot_rest_rgn(nullptr, 0, 0, 5, 5, 1), -1);
  EXPECT_EQ(free_rgn(nullptr), -1);
  EXPECT_EQ(live(), (Cells{{0, 0}}));
}

// Source: rows 10-11, columns 20-22, live at its top-left (0, 0), at (0, 1)
// and at its bottom-right (1, 2).
struct TurnCase {
  int turn;
  Cells cells;
};

class Turn : public OffscreenUniverse, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(Turn, PutsTheRectangleBackTurned) {
  for (auto [r, c] : Cells{{10, 20}, {10, 21}, {11, 22}}) putlife(r, c, 1);
  rgn_row* snap = t_save_rgn(10, 20, 11, 22);
  ASSERT_NE(snap, nullptr);
  clrlife();
  EXPECT_EQ(rot_rest_rgn(snap, 10, 20, 11, 22, GetParam().turn), 0);
  EXPECT_EQ(live(), GetParam().cells);
  free_rgn(snap);
}

INSTANTIATE_TEST_SUITE_P(FourTurns, Turn,
                         ::testing::Values(TurnCase{0, {{10, 20}, {10, 21}, {11, 22}}},
                                           // 3 rows x 2 columns: top-left to top-right
                                           TurnCase{1, {{10, 21}, {11, 21}, {12, 20}}},
                                           // top-left to the source's bottom-right
                                           TurnCase{2, {{10, 20}, {11, 21}, {11, 22}}},
                                           // 3 rows x 2 columns: top-left to bottom-left
                                           TurnCase{3, {{10, 21}, {11, 20}, {12, 20}}}),
                         [](const auto& info) { return "turn" + std::to_string(info.param.turn); });

struct ClipCase {
  const char* name;
  int top, left, bottom, right, turn;
  Cells cells;
};

class Clip : public OffscreenUniverse, public ::testing::WithParamInterface<ClipCase> {};

// A 3 x 3 block with its centre dead, restored partly outside the universe:
// only cells that land inside are written, and the frame stays dead.
TEST_P(Clip, CellsOutsideTheUniverseAreDropped) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      if (r != 1 || c != 1) putlife(100 + r, 100 + c, 1);
  rgn_row* snap = t_save_rgn(100, 100, 102, 102);
  ASSERT_NE(snap, nullptr);
  clrlife();
  const ClipCase& cc = GetParam();
  EXPECT_EQ(rot_rest_rgn(snap, cc.top, cc.left, cc.bottom, cc.right, cc.turn), 0);
  EXPECT_EQ(live(), cc.cells);
  for (int y : {0, 199})
    for (int k = 0; k < 80; ++k) EXPECT_EQ(image_row(y)[k], 0) << "pixel row " << y;
  for (int y = 0; y < 200; ++y) EXPECT_EQ(image_row(y)[49] & 1, 0) << "pixel row " << y;
  free_rgn(snap);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, Clip,
    ::testing::Values(
        ClipCase{"BottomRight", 196, 197, 198, 199, 0, {{196, 197}, {196, 198}, {197, 197}}},
        ClipCase{"TopLeft", -1, -1, 1, 1, 0, {{0, 1}, {1, 0}, {1, 1}}},
        ClipCase{"HalfTurnAtTheTop", -2, 0, 0, 2, 2, {{0, 0}, {0, 1}, {0, 2}}},
        ClipCase{"QuarterTurnAtTheRight",
                 50,
                 197,
                 52,
                 199,
                 1,
                 {{50, 197}, {50, 198}, {51, 197}, {52, 197}, {52, 198}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OffscreenUniverse, AWideSnapshotLosesItsRightPartInTheNormalView) {
  testing::use_geometry(testing::kWide);
  clrlife();
  for (int c = 195; c <= 205; c += 2) putlife(5, c, 1);
  rgn_row* snap = t_save_rgn(0, 0, liferows - 1, lifecols - 1);
  ASSERT_NE(snap, nullptr);
  testing::use_geometry(testing::kNormal);
  clrlife();
  rest_rgn(snap, 0, 0);
  EXPECT_EQ(live(), (Cells{{5, 195}, {5, 197}}));
  EXPECT_EQ(image_row(6)[49] & 1, 0);
  free_rgn(snap);
}

struct ClearCase {
  const char* name;
  int top, left, bottom, right;
  int r0, c0, r1, c1;  // what is cleared; r0 > r1 for nothing
};

class ClearRegion : public OffscreenUniverse, public ::testing::WithParamInterface<ClearCase> {};

// Every cell position of all 200 pixel rows starts live, frame included.
TEST_P(ClearRegion, ClearsOnlyThePartInsideTheUniverse) {
  uint8_t* img = universe_image();
  for (int y = 0; y < 200; ++y) std::memset(img + pc::row_offset(y), 0x55, 80);
  const ClearCase& cc = GetParam();
  do_clr_rgn(cc.top, cc.left, cc.bottom, cc.right);
  for (int r = -1; r <= 198; ++r)
    for (int c = 0; c < 320; ++c) {
      const bool cleared = r >= cc.r0 && r <= cc.r1 && c >= cc.c0 && c <= cc.c1;
      ASSERT_EQ(getlife(r, c), cleared ? 0 : -1) << cc.name << " row " << r << " col " << c;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Clipping, ClearRegion,
    ::testing::Values(ClearCase{"WholeUniversePlusFrame", 0, 0, 198, 199, 0, 0, 197, 198},
                      ClearCase{"NegativeTop", -3, 10, 2, 20, 0, 10, 2, 20},
                      ClearCase{"NegativeLeft", 190, -4, 300, 3, 190, 0, 197, 3},
                      ClearCase{"OneCell", 7, 7, 7, 7, 7, 7, 7, 7},
                      ClearCase{"AboveTheUniverse", -5, 0, -1, 10, 1, 0, 0, 0},
                      ClearCase{"RightOfTheUniverse", 0, 199, 10, 250, 1, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Three records of 1, 2 and 1 cell bytes plus an array of four records: every
// budget short of the whole gives null and leaves the heap as it was.
TEST_F(OffscreenUniverse, OutOfMemoryLeavesNothingAllocated) {
  putlife(0, 3, 1);
  for (int c = 0; c < 16; c += 3) putlife(2, c, 1);
  putlife(9, 0, 1);
  const size_t needed = 1 + 2 + 1 + 4 * sizeof(rgn_row);
  void* held = heap_alloc(100);
  ASSERT_NE(held, nullptr);
  for (auto take : {save_rgn, t_save_rgn}) {
    for (size_t budget = 0; budget < needed; ++budget) {
      set_heap_budget(100 + budget);
      EXPECT_EQ(take(0, 0, 9, 20), nullptr) << "budget " << budget;
      EXPECT_EQ(heap_used(), 100u) << "budget " << budget;
    }
    set_heap_budget(100 + needed);
    rgn_row* snap = take(0, 0, 9, 20);
    ASSERT_NE(snap, nullptr);
    EXPECT_EQ(heap_used(), 100 + needed);
    clrlife();
    rest_rgn(snap, 0, 0);
    EXPECT_EQ(live(), (Cells{{0, 3}, {2, 0}, {2, 3}, {2, 6}, {2, 9}, {2, 12}, {2, 15}, {9, 0}}));
    free_rgn(snap);
    EXPECT_EQ(heap_used(), 100u);
  }
  heap_free(held);
  EXPECT_EQ(heap_used(), 0u);
}

TEST(Heap, CountsRequestedBytesAgainstTheBudget) {
  set_heap_budget(64);
  void* a = heap_alloc(40);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(heap_alloc(25), nullptr);
  EXPECT_EQ(heap_used(), 40u);
  void* b = heap_alloc(24);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(heap_used(), 64u);
  std::memset(a, 0xAB, 40);
  std::memset(b, 0xCD, 24);
  heap_free(a);
  EXPECT_EQ(heap_used(), 24u);
  heap_free(nullptr);
  EXPECT_EQ(heap_used(), 24u);
  EXPECT_EQ(heap_alloc(SIZE_MAX), nullptr);
  heap_free(b);
  EXPECT_EQ(heap_used(), 0u);
  EXPECT_EQ(heap_budget(), 64u);
}

// Released blocks of every size are handed out again with their own contents
// intact and the budget counting only what is asked for.
TEST(Heap, ReusedBlocksKeepTheirSizesApart) {
  set_heap_budget(1000);
  std::vector<uint8_t*> blocks;
  for (size_t n : {1, 7, 8, 9, 40, 64, 65, 300}) {
    auto* p = static_cast<uint8_t*>(heap_alloc(n));
    ASSERT_NE(p, nullptr) << n;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(std::max_align_t), 0u) << n;
    blocks.push_back(p);
  }
  EXPECT_EQ(heap_used(), 1u + 7 + 8 + 9 + 40 + 64 + 65 + 300);
  for (uint8_t* p : blocks) heap_free(p);
  EXPECT_EQ(heap_used(), 0u);
  for (int round = 0; round < 3; ++round) {
    blocks.clear();
    for (size_t n : {300, 65, 64, 40, 9, 8, 7, 1}) {
      auto* p = static_cast<uint8_t*>(heap_alloc(n));
      ASSERT_NE(p, nullptr) << n;
      std::memset(p, static_cast<int>(n), n);
      blocks.push_back(p);
    }
    EXPECT_EQ(heap_used(), 494u);
    size_t i = 0;
    for (size_t n : {300, 65, 64, 40, 9, 8, 7, 1}) {
      for (size_t k = 0; k < n; ++k)
        ASSERT_EQ(blocks[i][k], static_cast<uint8_t>(n)) << n << " byte " << k;
      heap_free(blocks[i++]);
    }
    EXPECT_EQ(heap_used(), 0u);
  }
  EXPECT_EQ(heap_alloc(1001), nullptr);
}

// Many more small blocks than a free list first has room for, released and
// asked for again from the last: each size hands back its blocks last
// released first, so that a whole-universe snapshot gets the blocks of the
// one released before it.
TEST(Heap, ReleasedSmallBlocksComeBackLastReleasedFirst) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer build gives every block back to the system";
#endif
  auto size_of = [](size_t i) { return 1 + (i * 7) % 64; };
  std::vector<void*> blocks;
  size_t total = 0;
  for (size_t i = 0; i < 3000; ++i) {
    blocks.push_back(heap_alloc(size_of(i)));
    ASSERT_NE(blocks.back(), nullptr);
    total += size_of(i);
  }
  EXPECT_EQ(heap_used(), total);
  for (void* p : blocks) heap_free(p);
  EXPECT_EQ(heap_used(), 0u);
  for (size_t i = blocks.size(); i-- > 0;) ASSERT_EQ(heap_alloc(size_of(i)), blocks[i]) << i;
  EXPECT_EQ(heap_used(), total);
  for (void* p : blocks) heap_free(p);
  EXPECT_EQ(heap_used(), 0u);
}

// A snapshot's row blocks asked for at once are the blocks the same requests
// one at a time would get from the same free lists; a budget that cannot hold
// them all gives none and refuses nothing, so the caller meets the shortage
// one block at a time; a block released with its size uncounts that size.
TEST(Heap, ManyBlocksAtOnceAreTheBlocksOneAtATimeWouldGive) {
  set_heap_budget(100000);
  std::vector<size_t> sizes;
  size_t total = 0;
  for (size_t i = 0; i < 500; ++i) {
    sizes.push_back(1 + (i * 13) % 70);  // some past the pooled sizes
    total += sizes.back();
  }
  auto one_at_a_time = [&] {
    std::vector<void*> got;
    for (size_t n : sizes) got.push_back(heap_alloc(n));
    return got;
  };
  // Released last first, the free lists are as they were before the blocks
  // were taken.
  auto release = [&](const std::vector<void*>& blocks, bool sized) {
    for (size_t i = blocks.size(); i-- > 0;) {
      if (sized)
        heap_free_sized(blocks[i], sizes[i]);
      else
        heap_free(blocks[i]);
    }
  };
  release(one_at_a_time(), false);
  const std::vector<void*> single = one_at_a_time();
  EXPECT_EQ(heap_used(), total);
  release(single, false);
  EXPECT_EQ(heap_used(), 0u);

  std::vector<void*> many(sizes.size());
  ASSERT_EQ(heap_alloc_many(sizes.data(), sizes.size(), many.data()), sizes.size());
  EXPECT_EQ(heap_used(), total);
#if !defined(__SANITIZE_ADDRESS__)
  for (size_t i = 0; i < sizes.size(); ++i) {  // the system's own blocks past 64 bytes may differ
    if (sizes[i] <= 64) {
      ASSERT_EQ(many[i], single[i]) << i;
    }
  }
#endif
  for (size_t i = 0; i < sizes.size(); ++i) std::memset(many[i], 0x5A, sizes[i]);

  const size_t refused = heap_refused();
  set_heap_budget(2 * total - 1);
  std::vector<void*> more(sizes.size(), nullptr);
  EXPECT_EQ(heap_alloc_many(sizes.data(), sizes.size(), more.data()), 0u);
  EXPECT_EQ(heap_used(), total);
  EXPECT_EQ(heap_refused(), refused);
  set_heap_budget(2 * total);
  ASSERT_EQ(heap_alloc_many(sizes.data(), sizes.size(), more.data()), sizes.size());
  EXPECT_EQ(heap_used(), 2 * total);
  release(more, true);
  release(many, true);
  EXPECT_EQ(heap_used(), 0u);
}

}  // namespace
}  // namespace brindlex
