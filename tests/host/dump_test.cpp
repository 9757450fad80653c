// The display as the front ends hand it out: the PNG of the picture (read
// back pixel by pixel), the picture of a text mode, and the picture names F12
// chooses.
#include "host/dump.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "pc/cga.h"

namespace {

std::vector<uint8_t> read_png(const std::string& path, int& w, int& h) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  std::vector<uint8_t> pixels;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return pixels;
  image.format = PNG_FORMAT_GRAY;
  w = int(image.width);
  h = int(image.height);
  pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) pixels.clear();
  return pixels;
}

class Dump : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::reset();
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
  EXPECT_EQ(white, 6);
  for (auto [x, y] : lit) EXPECT_EQ(px[y * 640 + x], 255) << x << "," << y;
}

TEST_F(Dump, AnUnwritablePathIsAnError) {
  std::string error;
  EXPECT_FALSE(host::write_screen_png((dir / "missing" / "s.png").string(), error));
  EXPECT_NE(error.find("cannot write"), std::string::npos);
}

TEST_F(Dump, ATextModeShowsItsCharactersInTheCharacterSet) {
  ASSERT_FALSE(pc::graphics_mode());
  pc::vram()[(2 * 80 + 3) * 2] = 'H';
  host::Picture pic;
  host::render(pic);
  const uint8_t* g = pc::glyph('H');
  for (int gy = 0; gy < 8; ++gy)
    for (int gx = 0; gx < 8; ++gx)
      EXPECT_EQ(pic[(16 + gy) * 640 + 24 + gx], (g[gy] >> (7 - gx)) & 1);
  EXPECT_EQ(host::screen_text().substr(2 * 81, 5), "   H ");
}

TEST_F(Dump, ThePointerKeepsWhatItsAndMaskKeepsAndFlipsWhatItsXorMaskFlips) {
  // Row 0: the left half of the cell cleared, the rest kept. Row 1: all kept,
  // the leftmost pixel flipped. Row 2: all cleared, the rightmost set.
  uint16_t shape[32] = {};
  shape[0] = 0x00FF;
  shape[1] = 0xFFFF;
  shape[17] = 0x8000;
  shape[18] = 0x0001;
  for (int r = 3; r < 16; ++r) shape[r] = 0xFFFF;
  host::Picture pic;
  pic.fill(1);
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
  host::overlay_pointer(pic, 632, 198, shape);
  EXPECT_EQ(pic[198 * 640 + 632], 0);
  EXPECT_EQ(pic[198 * 640 + 639], 0);
  EXPECT_EQ(pic[199 * 640 + 632], 0);
  EXPECT_EQ(pic[199 * 640 + 633], 1);
}

TEST_F(Dump, PicturesTakeTheFirstFreeNumber) {
  EXPECT_EQ(host::next_picture_name(dir.string()), "brindlex-000.png");
  std::ofstream(dir / "brindlex-000.png") << "x";
  std::ofstream(dir / "brindlex-002.png") << "x";
  EXPECT_EQ(host::next_picture_name(dir.string()), "brindlex-001.png");
}

}  // namespace
