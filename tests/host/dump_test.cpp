// SPDX-License-Identifier: MIT
// The display as the front ends hand it out: the PNG of the picture (read
// back pixel by pixel), the picture of a text mode, and F12's pictures: the
// free names they take, the entries they never touch, and the failures that
// leave nothing behind.
#include "host/dump.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "pc/cga.h"
#include "tools/gif_support.h"

namespace {

// Exercises the picture output of the host layer: the PNG writer, text and pointer rendering, and
// the numbered picture files. The fixture resets the emulated machine and makes a scratch
// directory before each test, then removes that directory afterwards. Tests poke bytes straight
// into video memory or a picture buffer, call the host function, and check decoded pixels, file
// bytes or directory listings. save_picture has one string for two results: the chosen file name
// when it returns true and the reason when it returns false, so the bool must be checked before
// the string is interpreted.
class Dump : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::reset();
    // The running test's name is part of the path, so tests of this fixture do not share files
    // even when they run in parallel processes.
    dir = std::filesystem::temp_directory_path() /
          ("brindlex-dump-" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(Dump, ThePngShowsEveryLitPixelWhiteInItsPlace) {
  pc::set_video_mode(6);
  const int lit[][2] = {{0, 0}, {639, 0}, {0, 199}, {639, 199}, {321, 101}, {8, 1}};
  // Mode 6 packs eight pixels into a byte with the leftmost in the top bit: x 321 is byte 40, bit
  // mask 0x80 >> 1 = 0x40. row_offset is needed because CGA graphics keeps even and odd rows in
  // separate banks, so y * 80 would hit the wrong row.
  for (auto [x, y] : lit) pc::vram()[pc::row_offset(y) + x / 8] |= uint8_t(0x80 >> (x % 8));
  std::string error;
  const std::string path = (dir / "s.png").string();
  ASSERT_TRUE(host::write_screen_png(path, error)) << error;
  int w = 0, h = 0;
  std::vector<uint8_t> px = read_png(path, w, h);
  ASSERT_EQ(w, 640);
  ASSERT_EQ(h, 200);
  int white = 0;
  for (uint8_t p : px) {
    EXPECT_TRUE(p == 0 || p == 255);
    white += p == 255;
  }
  // Together with the loop below this rules out stray pixels: six white in total, and six at the
  // expected places.
  EXPECT_EQ(white, 6);
  for (auto [x, y] : lit) EXPECT_EQ(px[y * 640 + x], 255) << x << "," << y;
}

// The parent directory does not exist, and the writer is expected to report that rather than
// create it.
TEST_F(Dump, AnUnwritablePathIsAnError) {
  std::string error;
  EXPECT_FALSE(host::write_screen_png((dir / "missing" / "s.png").string(), error));
  EXPECT_NE(error.find("cannot write"), std::string::npos);
}

TEST_F(Dump, ATextModeShowsItsCharactersInTheCharacterSet) {
  ASSERT_FALSE(pc::graphics_mode());
  // A text cell is two bytes, character then attribute, so row 2, column 3 starts at byte (2 * 80
  // + 3) * 2 = 326. The attribute keeps its value from the reset.
  pc::vram()[(2 * 80 + 3) * 2] = 'H';
  host::Picture pic;
  host::render(pic);
  const uint8_t* g = pc::glyph('H');
  // Cells are 8 x 8, which puts this one at pixel row 16, column 24. Glyph bit 7 is the leftmost
  // pixel, hence the shift by 7 - gx.
  for (int gy = 0; gy < 8; ++gy)
    for (int gx = 0; gx < 8; ++gx)
      EXPECT_EQ(pic[(16 + gy) * 640 + 24 + gx], (g[gy] >> (7 - gx)) & 1);
  // The text has 81 characters for each row, 80 cells and one separator, so row 2 begins at 162
  // and the H follows three blanks.
  EXPECT_EQ(host::screen_text().substr(2 * 81, 5), "   H ");
}

TEST_F(Dump, ThePointerKeepsWhatItsAndMaskKeepsAndFlipsWhatItsXorMaskFlips) {
  // Row 0: the left half of the cell cleared, the rest kept. Row 1: all kept,
  // the leftmost pixel flipped. Row 2: all cleared, the rightmost set.
  uint16_t shape[32] = {};
  // Words 0 to 15 are the AND mask and words 16 to 31 the XOR mask, one word a row with the top
  // bit leftmost. Row 2 keeps its AND word of 0 from the initialiser, and word 18 then sets its
  // last pixel.
  shape[0] = 0x00FF;
  shape[1] = 0xFFFF;
  shape[17] = 0x8000;
  shape[18] = 0x0001;
  // Rows 3 to 15 need a full AND mask to leave the picture alone; a word of 0 would clear them.
  for (int r = 3; r < 16; ++r) shape[r] = 0xFFFF;
  host::Picture pic;
  pic.fill(1);
  // One dark pixel in a lit picture: without it, keeping a pixel and setting it would look the
  // same in row 1.
  pic[1 * 640 + 101] = 0;
  host::overlay_pointer(pic, 100, 0, shape);
  EXPECT_EQ(pic[0 * 640 + 100], 0);
  EXPECT_EQ(pic[0 * 640 + 107], 0);
  EXPECT_EQ(pic[0 * 640 + 108], 1);
  EXPECT_EQ(pic[1 * 640 + 100], 0);  // lit, flipped
  EXPECT_EQ(pic[1 * 640 + 101], 0);  // dark, kept
  EXPECT_EQ(pic[2 * 640 + 114], 0);
  EXPECT_EQ(pic[2 * 640 + 115], 1);
  EXPECT_EQ(pic[0 * 640 + 99], 1);  // outside the cell
  EXPECT_EQ(pic[0 * 640 + 116], 1);
  // At the bottom right corner only the part on the picture is drawn.
  pic.fill(1);
  // Only 8 columns and 2 rows of the 16 x 16 shape fit here. Without clipping, its ninth column
  // would wrap round to the start of the next row in the flat array.
  host::overlay_pointer(pic, 632, 198, shape);
  EXPECT_EQ(pic[198 * 640 + 632], 0);
  EXPECT_EQ(pic[198 * 640 + 639], 0);
  EXPECT_EQ(pic[199 * 640 + 632], 0);
  EXPECT_EQ(pic[199 * 640 + 633], 1);
}

// Reads in binary mode so bytes compare exactly. A file that cannot be opened comes back as an
// empty string, so expected contents should not be empty.
std::string contents(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sorted because directory_iterator promises no order. Only names are taken and links are not
// followed, so a dangling link is listed too.
std::vector<std::string> entries(const std::filesystem::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(Dump, F12PicturesTakeTheFirstFreeNumberAndAreTheScreenDump) {
  pc::set_video_mode(6);
  pc::vram()[pc::row_offset(7) + 3] = 0x5A;
  std::string error;
  ASSERT_TRUE(host::write_screen_png((dir / "screen.png").string(), error)) << error;
  std::string name;
  ASSERT_TRUE(host::save_picture(dir.string(), name)) << name;
  EXPECT_EQ(name, "brindlex-000.png");
  EXPECT_EQ(contents(dir / name), contents(dir / "screen.png"));
  // Readable as any new file is, not private like the temporary it was.
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(std::filesystem::status(dir / name).permissions(),
            std::filesystem::perms(0666 & ~mask));

  // Leaves a gap at 001. The next two saves must take 001 and then 003, which shows that the
  // lowest free number is searched for rather than one past the highest.
  std::ofstream(dir / "brindlex-002.png") << "x";
  ASSERT_TRUE(host::save_picture(dir.string(), name)) << name;
  EXPECT_EQ(name, "brindlex-001.png");
  ASSERT_TRUE(host::save_picture(dir.string(), name)) << name;
  EXPECT_EQ(name, "brindlex-003.png");
  EXPECT_EQ(contents(dir / "brindlex-002.png"), "x");
  EXPECT_EQ(entries(dir),
            (std::vector<std::string>{"brindlex-000.png", "brindlex-001.png", "brindlex-002.png",
                                      "brindlex-003.png", "screen.png"}));
}

// Any directory entry takes a name, whatever it is or points to, and is left
// exactly as it was.
TEST_F(Dump, F12NeverWritesThroughOrOverAnEntryThatHasTheName) {
  const std::filesystem::path outside = dir / "outside";
  std::filesystem::create_directories(outside);
  const std::filesystem::path taken = dir / "pics" / "brindlex-000.png";
  struct Case {
    const char* what;
    std::function<void()> make;
    std::function<void()> check;
  };
  // The lambdas capture the paths by reference and run later, inside the loop, once the
  // directories they write to exist.
  const Case cases[] = {
      {"a file", [&] { std::ofstream(taken) << "mine"; },
       [&] { EXPECT_EQ(contents(taken), "mine"); }},
      {"a link to a file outside",
       [&] {
         std::ofstream(outside / "precious") << "keep";
         std::filesystem::create_symlink(outside / "precious", taken);
       },
       [&] {
         EXPECT_EQ(contents(outside / "precious"), "keep");
         EXPECT_TRUE(std::filesystem::is_symlink(taken));
       }},
      {"a dangling link", [&] { std::filesystem::create_symlink(outside / "nothing", taken); },
       [&] {
         EXPECT_FALSE(std::filesystem::exists(outside / "nothing"));
         EXPECT_TRUE(std::filesystem::is_symlink(taken));
       }},
      {"a link to a directory", [&] { std::filesystem::create_directory_symlink(outside, taken); },
       [&] { EXPECT_TRUE(std::filesystem::is_symlink(taken)); }},
      {"a directory", [&] { std::filesystem::create_directory(taken); },
       [&] { EXPECT_TRUE(std::filesystem::is_empty(taken)); }},
      {"a FIFO", [&] { ASSERT_EQ(mkfifo(taken.c_str(), 0600), 0); },
       [&] { EXPECT_TRUE(std::filesystem::is_fifo(std::filesystem::symlink_status(taken))); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // remove_all deletes a link itself and not its target, so the outside directory has to be
    // cleared separately for the next case.
    std::filesystem::remove_all(dir / "pics");
    std::filesystem::remove_all(outside);
    std::filesystem::create_directories(dir / "pics");
    std::filesystem::create_directories(outside);
    c.make();
    // Taken after make(), since some cases put a file outside themselves; what is compared later
    // is then the effect of save_picture alone.
    const std::vector<std::string> was_outside = entries(outside);
    std::string name;
    ASSERT_TRUE(host::save_picture((dir / "pics").string(), name)) << name;
    EXPECT_EQ(name, "brindlex-001.png");
    c.check();
    EXPECT_EQ(entries(dir / "pics"),
              (std::vector<std::string>{"brindlex-000.png", "brindlex-001.png"}));
    EXPECT_EQ(entries(outside), was_outside);
  }
}

TEST_F(Dump, F12WithEveryNameTakenWritesNothingAndSaysSo) {
  char name[32];
  for (int n = 0; n < 1000; ++n) {
    // Each file holds its own number as text, so the loop at the end can tell an overwritten file
    // from an untouched one.
    std::snprintf(name, sizeof name, "brindlex-%03d.png", n);
    std::ofstream(dir / name) << n;
  }
  std::string error;
  EXPECT_FALSE(host::save_picture(dir.string(), error));
  EXPECT_EQ(error, "all of brindlex-000.png to brindlex-999.png are taken");
  EXPECT_EQ(entries(dir).size(), 1000u);  // no temporary left
  for (int n = 0; n < 1000; ++n) {
    std::snprintf(name, sizeof name, "brindlex-%03d.png", n);
    ASSERT_EQ(contents(dir / name), std::to_string(n)) << name;
  }
}

// A full disk, as a file-size limit far below a picture's size.
TEST_F(Dump, F12ThatCannotWriteLeavesNoFileAndSaysWhy) {
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit tight = old;
  // Only the soft limit is lowered. An unprivileged process may raise that again up to the hard
  // limit, which the restore below depends on.
  tight.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
  std::string error;
  const bool saved = host::save_picture(dir.string(), error);
  // The limit covers the whole process, so it is lifted before the result is judged; otherwise
  // writing a test report to a file could fail as well.
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
  EXPECT_FALSE(saved);
  // A write past the limit also raises SIGXFSZ, whose default action ends the process, so this
  // line is reached only where that signal is not left to its default.
  EXPECT_EQ(error, std::strerror(EFBIG));
  EXPECT_TRUE(entries(dir).empty());
}

TEST_F(Dump, F12InADirectoryItCannotWriteInSaysWhy) {
  std::string error;
  // The directory is not created on demand, and the reason is exactly the system's text for
  // ENOENT.
  EXPECT_FALSE(host::save_picture((dir / "missing").string(), error));
  EXPECT_EQ(error, std::strerror(ENOENT));
}

}  // namespace
