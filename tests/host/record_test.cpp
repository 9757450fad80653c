// SPDX-License-Identifier: MIT
// The GIF recording, read back with giflib's reader: every frame the display
// it came from, the delays adding up to the time recorded, the names F9
// gives, writes that fail leaving nothing, memory that stays put however
// long it runs, and a headless run of Go recorded whole.
#include "host/record.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "host/dump.h"
#include "host/script/probe.h"
#include "host/script/script.h"
#include "pc/cga.h"
#include "pc/mouse.h"
#include "program_support.h"
#include "shell/shell.h"
#include "tools/gif_support.h"

namespace {

namespace fs = std::filesystem;
using host::Picture;
using host::Recording;

// A moment inside frame f, as a present comes at some time within its frame.
uint64_t in_frame(uint64_t f) { return f * 1000000 / 60 + 700; }

void flip(int x, int y) { pc::vram()[pc::row_offset(y) + x / 8] ^= uint8_t(0x80 >> (x % 8)); }

Picture display() {
  Picture pic;
  host::render(pic);
  return pic;
}

std::vector<std::string> entries(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

class Record : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::reset();
    pc::set_video_mode(6);
    dir = fs::temp_directory_path() /
          ("brindlex-record-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string at(const std::string& name) const { return (dir / name).string(); }

  // Random pixels over rows y0 to y0 + rows: frames that take many bytes.
  void noise(std::mt19937& rng, int y0, int rows) {
    for (int y = y0; y < y0 + rows; ++y)
      for (int b = 0; b < 80; ++b) pc::vram()[pc::row_offset(y) + b] = uint8_t(rng());
  }

  fs::path dir;
};

TEST_F(Record, EachChangedFrameIsTheDisplayItCameFromAndTheDelaysAddUpToTheTime) {
  flip(0, 0);
  Recording rec;
  std::string error;
  ASSERT_TRUE(rec.start(dir.string(), at("r.gif"), in_frame(0), error)) << error;
  std::vector<Picture> expected{display()};
  // One change a frame for a second: 1/60 s is 1.67 hundredths, so only a
  // carried remainder makes the sixty delays one second.
  for (int f = 1; f <= 60; ++f) {
    flip(f * 10, f * 3);
    ASSERT_TRUE(rec.add_display(in_frame(f), error)) << error;
    expected.push_back(display());
  }
  ASSERT_TRUE(rec.add_display(in_frame(61), error)) << error;  // nothing changed: no frame
  std::string name;
  ASSERT_TRUE(rec.finish(in_frame(90), name)) << name;
  EXPECT_EQ(name, at("r.gif"));
  EXPECT_FALSE(rec.active());

  const DecodedGif gif = decode_gif(at("r.gif"));
  ASSERT_EQ(gif.error, "");
  EXPECT_EQ(gif.width, 640);
  EXPECT_EQ(gif.height, 400);
  EXPECT_EQ(gif.colours, (std::vector<std::vector<int>>{{0, 0, 0}, {255, 255, 255}}));
  ASSERT_EQ(gif.frames.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(gif.frames[i] == expected[i]) << i;
  int first_second = 0;
  for (int i = 0; i < 60; ++i) {
    EXPECT_TRUE(gif.delays[i] == 1 || gif.delays[i] == 2) << i << ": " << gif.delays[i];
    first_second += gif.delays[i];
  }
  EXPECT_EQ(first_second, 100);
  EXPECT_EQ(gif.delay_sum(), 150);  // 90 frames
  EXPECT_TRUE(dot_files(dir.string()).empty());
}

// Two changes in one frame are one frame; a wait longer than a GIF delay can
// say (655.35 s) goes on in a frame that changes nothing; a change the window
// has not yet presented ends the recording at the next frame, where it shows.
TEST_F(Record, SameFrameChangesJoinLongWaitsSplitAndTheLastChangeEndsIt) {
  Recording rec;
  std::string error;
  ASSERT_TRUE(rec.start(dir.string(), at("r.gif"), in_frame(0), error)) << error;
  const Picture blank = display();
  flip(5, 5);
  ASSERT_TRUE(rec.add_display(in_frame(1), error)) << error;
  flip(600, 150);
  ASSERT_TRUE(rec.add_display(in_frame(1) + 9000, error)) << error;
  const Picture both = display();
  const uint64_t later = 1 + 60 * 700;  // 700 s on
  flip(7, 7);
  ASSERT_TRUE(rec.add_display(in_frame(later), error)) << error;
  const Picture third = display();
  flip(8, 8);
  std::string name;
  ASSERT_TRUE(rec.finish(in_frame(later) + 1000, name)) << name;

  const DecodedGif gif = decode_gif(at("r.gif"));
  ASSERT_EQ(gif.error, "");
  const std::vector<Picture> frames{blank, both, both, third, display()};
  ASSERT_EQ(gif.frames.size(), frames.size());
  for (size_t i = 0; i < frames.size(); ++i) EXPECT_TRUE(gif.frames[i] == frames[i]) << i;
  // Frame 1 at 0.02 s, frame 42001 at 700.02 s (70002 hundredths), the end at
  // the frame after it, 700.05 s.
  EXPECT_EQ(gif.delays, (std::vector<int>{2, 65535, 70000 - 65535, 1, 0}));
}

TEST_F(Record, FreeNamesAreTheFirstNoEntryHasAndGifsAndPicturesCountApart) {
  std::ofstream(dir / "brindlex-000.gif") << "mine";
  std::ofstream(dir / "brindlex-001.png") << "a picture";
  std::string name;
  for (const char* want : {"brindlex-001.gif", "brindlex-002.gif"}) {
    Recording rec;
    ASSERT_TRUE(host::free_name_left(dir.string(), "gif", name)) << name;
    ASSERT_TRUE(rec.start(dir.string(), "", in_frame(0), name)) << name;
    ASSERT_TRUE(rec.finish(in_frame(3), name)) << name;
    EXPECT_EQ(name, want);
    EXPECT_EQ(decode_gif(at(want)).error, "");
  }
  std::ifstream mine(dir / "brindlex-000.gif");
  std::string kept;
  mine >> kept;
  EXPECT_EQ(kept, "mine");

  char taken[32];
  for (int n = 0; n < 1000; ++n) {
    std::snprintf(taken, sizeof taken, "brindlex-%03d.gif", n);
    std::ofstream(dir / taken, std::ios::app) << "";
  }
  const std::vector<std::string> before = entries(dir);
  const std::string all_taken = "all of brindlex-000.gif to brindlex-999.gif are taken";
  EXPECT_FALSE(host::free_name_left(dir.string(), "gif", name));
  EXPECT_EQ(name, all_taken);
  Recording rec;
  ASSERT_TRUE(rec.start(dir.string(), "", in_frame(0), name)) << name;
  EXPECT_FALSE(rec.finish(in_frame(3), name));
  EXPECT_EQ(name, all_taken);
  EXPECT_EQ(entries(dir), before);
}

// A full disk, as a file-size limit: below the header's size, and part way
// through the frames. Either way the reason is given and nothing is left.
TEST_F(Record, AWriteThatFailsSaysWhyAndLeavesNothing) {
  for (const rlim_t limit : {rlim_t(10), rlim_t(40000)}) {
    SCOPED_TRACE(limit);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit tight = old;
    tight.rlim_cur = limit;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    std::mt19937 rng(7);
    std::string error;
    Recording rec;
    bool ok = rec.start(dir.string(), at("r.gif"), in_frame(0), error);
    for (int f = 1; ok && f < 40; ++f) {
      noise(rng, 0, 100);
      ok = rec.add_display(in_frame(f), error);
    }
    if (ok) ok = rec.finish(in_frame(50), error);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, std::strerror(EFBIG));
    EXPECT_FALSE(rec.active());
    EXPECT_TRUE(entries(dir).empty());
  }
  std::string error;
  Recording rec;
  EXPECT_FALSE(rec.start(at("missing"), "", in_frame(0), error));
  EXPECT_EQ(error, std::strerror(ENOENT));
}

// Frames go to the file as they come: a long recording keeps the same memory
// while its file grows.
TEST_F(Record, ALongRecordingGrowsItsFileNotItsMemory) {
  std::mt19937 rng(11);
  Recording rec;
  std::string error;
  ASSERT_TRUE(rec.start(dir.string(), at("r.gif"), in_frame(0), error)) << error;
  auto run = [&](int from, int to) {
    for (int f = from; f < to; ++f) {
      noise(rng, f % 150, 50);
      ASSERT_TRUE(rec.add_display(in_frame(f), error)) << error;
    }
  };
  auto file_bytes = [&] {
    const std::vector<std::string> temps = dot_files(dir.string());
    return temps.size() == 1 ? fs::file_size(dir / temps[0]) : 0;
  };
  run(1, 50);
  const size_t heap = mallinfo2().uordblks;
  const uintmax_t bytes = file_bytes();
  run(50, 650);
  EXPECT_LT(mallinfo2().uordblks, heap + 64 * 1024);
  EXPECT_GT(file_bytes(), bytes + 600 * 5000);  // each frame is several kB of noise
  std::string name;
  ASSERT_TRUE(rec.finish(in_frame(700), name)) << name;
  EXPECT_EQ(decode_gif(at("r.gif")).frames.size(), 650u);
}

std::string slurp(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

using test_support::run_program;

// An R-pentomino drawn with Ins and the arrows, Go recorded for exactly 120
// generations (`gens 120`, then the dump and `record end` before the Esc that
// stops Go is typed), the screen dumped at that moment.
TEST_F(Record, AHeadlessRunOfGoRecordsEveryGenerationAndEndsOnTheScreenDump) {
  fs::current_path(dir);
  const int status = run_program(
      "frames 600\n"
      "key Right Ins Right Ins Down Left Left Ins Right Ins Down Ins\n"
      "record go.gif\n"
      "key g\n"
      "gens 120\n"
      "screen x.png\n"
      "state x.json\n"
      "record end\n"
      "key Esc\n"
      "frames 10\n"
      "state after.json\n");
  fs::current_path(fs::temp_directory_path());
  ASSERT_EQ(status, 0);
  EXPECT_NE(slurp(at("x.json")).find("\"gen\": 120,"), std::string::npos);
  EXPECT_NE(slurp(at("after.json")).find("\"gen\": 120,"), std::string::npos);

  const DecodedGif gif = decode_gif(at("go.gif"));
  ASSERT_EQ(gif.error, "");
  EXPECT_EQ(gif.width, 640);
  EXPECT_EQ(gif.height, 400);
  // The first picture, a frame for each generation, and whatever else the
  // screen showed between them (the magnifier's blink).
  EXPECT_GE(gif.frames.size(), 121u);
  // Go runs at 60 generations a second: 120 of them take two seconds.
  EXPECT_GE(gif.delay_sum(), 200);
  EXPECT_LE(gif.delay_sum(), 205);
  int w = 0, h = 0;
  const std::vector<uint8_t> png = read_png(at("x.png"), w, h);
  ASSERT_EQ(w, 640);
  ASSERT_EQ(h, 200);
  const Picture& last = gif.frames.back();
  for (size_t i = 0; i < png.size(); ++i)
    ASSERT_EQ(last[i] ? 255 : 0, png[i]) << "pixel " << i % 640 << "," << i / 640;
  // The second-last frame is another generation's.
  EXPECT_FALSE(gif.frames[gif.frames.size() - 2] == last);
  std::printf("go.gif: %zu frames, %ju bytes, %d hundredths of a second\n", gif.frames.size(),
              fs::file_size(at("go.gif")), gif.delay_sum());
}

}  // namespace
