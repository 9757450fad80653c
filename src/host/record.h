// SPDX-License-Identifier: MIT
// A run recorded as an animated GIF: 640 x 400 (every pixel row twice), two
// colours, a frame for each picture that differs from the one before, encoded
// into a temporary file as the pictures come and named only when it is whole.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "host/picture.h"

struct GifFileType;

namespace host {

class Recording {
 public:
  Recording() = default;
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;
  ~Recording();  // an unfinished recording is abandoned, leaving nothing

  bool active() const { return gif_ != nullptr; }

  // Starts recording into a temporary file in dir, the display as it is now
  // (the picture F12 would save) the first frame, shown from now_us; false
  // with the reason, having left nothing behind. finish() then renames the
  // file to path, or, when path is empty, gives it the first free name
  // brindlex-NNN.gif in dir (as the window's F12 names its pictures).
  bool start(const std::string& dir, const std::string& path, uint64_t now_us, std::string& error);
  // The picture presented at now_us, a frame when it differs from the last
  // one. False with the reason when the file cannot be written: the recording
  // is then abandoned.
  bool add(const Picture& pic, uint64_t now_us, std::string& error);
  // add() of the display as it is now, the picture F12 would save.
  bool add_display(uint64_t now_us, std::string& error);
  // Ends the recording at now_us, the display as it is now its last picture,
  // and gives the whole file its name: true with the name; false with the
  // reason, having left nothing behind.
  bool finish(uint64_t now_us, std::string& name_or_error);
  // Stops without a file.
  void abandon();

 private:
  // A rectangle of the 640 x 200 picture, rows y0 to y1 and columns x0 to x1
  // (both exclusive at the end); empty when y0 == y1.
  struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return y0 >= y1; }
  };
  static Box changed(const Picture& was, const Picture& is);
  static Box joined(const Box& a, const Box& b);

  bool write_header(std::string& error);
  bool write_pending(uint64_t until_cs, std::string& error);
  bool write_frame(const Box& box, int delay_cs, std::string& error);
  bool flush();
  bool failed(int gif_error, std::string& error);
  void close_file();
  static int output(GifFileType* gif, const uint8_t* bytes, int n);

  GifFileType* gif_ = nullptr;
  int fd_ = -1;
  int write_errno_ = 0;  // the first failed write's reason
  std::string dir_, path_, temp_;
  Picture last_{};     // the pending frame's picture: the last one that differed
  Picture display_{};  // the display rendered for add_display and finish
  Box pending_;        // what the pending frame changes
  uint64_t pending_cs_ = 0, start_cs_ = 0;
  std::array<uint8_t, kScreenWidth> row_{};
  std::array<uint8_t, 16384> out_{};
  size_t out_used_ = 0;
};

}  // namespace host
