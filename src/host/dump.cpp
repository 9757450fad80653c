// SPDX-License-Identifier: MIT
// The files the front ends write from the picture of display memory
// (picture.cpp draws it): the script's `screen` dump and the window's F12
// picture, from the same routine as the window, so they cannot disagree.
#include "host/dump.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "files/files.h"
#include "pc/cga.h"

namespace host {

namespace {

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

// libpng's output gathered in memory, so that the file is written in plain
// writes whose failure keeps its reason (libpng would only say "Write Error").
void append_png(png_structp png, png_bytep data, size_t n) {
  bool ok = true;
  try {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), n);
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  if (!ok) png_error(png, "out of memory");
}

void flush_nothing(png_structp) {}

// The picture as the bytes of a PNG file; false only when memory runs out.
bool encode_png(const Picture& pic, std::string& out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  std::vector<uint8_t> row(kScreenWidth);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, append_png, flush_nothing);
  png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) row[x] = pic[y * kScreenWidth + x] ? 255 : 0;
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool encode_screen(std::string& out) {
  Picture pic;
  render(pic);
  return encode_png(pic, out);
}

constexpr int kPictureNames = 1000;

std::string picture_name(int n, const char* extension) {
  char name[32];
  std::snprintf(name, sizeof name, "brindlex-%03d.%s", n, extension);
  return name;
}

std::string all_taken(const char* extension) {
  return "all of " + picture_name(0, extension) + " to " +
         picture_name(kPictureNames - 1, extension) + " are taken";
}

// 0 when all of bytes went to fd, else the reason.
int write_all(int fd, const std::string& bytes) {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    done += size_t(n);
  }
  return 0;
}

// bytes in a new file in dir, on the disk: 0 with its name in temp, else the
// reason with nothing left behind.
int write_temporary(const std::string& dir, const std::string& bytes, std::string& temp) {
  const int fd = brindlex::create_temporary(dir, temp);
  if (fd < 0) return errno;
  int reason = write_all(fd, bytes);
  if (!reason && fsync(fd) != 0) reason = errno;
  if (close(fd) != 0 && !reason) reason = errno;
  if (reason) unlink(temp.c_str());
  return reason;
}

// Renames from to to unless some entry is named to: 0 when done, EEXIST when
// to is taken, else the reason. Where the file system cannot rename without
// replacing, a hard link (which never replaces either) and removing from do it.
int rename_no_replace(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
  if (link(from.c_str(), to.c_str()) != 0) return errno;
  unlink(from.c_str());
  return 0;
}

}  // namespace

bool write_screen_png(const std::string& path, std::string& error) {
  std::string bytes;
  if (!encode_screen(bytes)) {
    error = "cannot write " + path + ": out of memory";
    return false;
  }
  return write_file(path, bytes, error);
}

bool give_free_name(const std::string& dir, const std::string& temp, const char* extension,
                    std::string& name_or_error) {
  for (int n = 0; n < kPictureNames; ++n) {
    const std::string name = picture_name(n, extension);
    const int reason = rename_no_replace(temp, dir + "/" + name);
    if (reason == EEXIST) continue;
    if (reason == 0) {
      name_or_error = name;
      return true;
    }
    unlink(temp.c_str());
    name_or_error = std::strerror(reason);
    return false;
  }
  unlink(temp.c_str());
  name_or_error = all_taken(extension);
  return false;
}

bool free_name_left(const std::string& dir, const char* extension, std::string& error) {
  struct stat st;
  for (int n = 0; n < kPictureNames; ++n) {
    if (lstat((dir + "/" + picture_name(n, extension)).c_str(), &st) != 0 && errno == ENOENT)
      return true;
  }
  error = all_taken(extension);
  return false;
}

bool save_picture(const std::string& dir, std::string& name_or_error) {
  // Past a file-size limit the write must fail and be reported, not end the program.
  std::signal(SIGXFSZ, SIG_IGN);
  std::string bytes, temp;
  if (!encode_screen(bytes)) {
    name_or_error = "out of memory";
    return false;
  }
  if (const int reason = write_temporary(dir, bytes, temp)) {
    name_or_error = std::strerror(reason);
    return false;
  }
  return give_free_name(dir, temp, "png", name_or_error);
}

std::string screen_text() {
  std::string out;
  out.reserve(25 * 81);
  const uint8_t* vram = pc::vram();
  for (int r = 0; r < 25; ++r) {
    for (int c = 0; c < 80; ++c) {
      int ch;
      if (pc::graphics_mode()) {
        ch = pc::decode_cell(r, c);
      } else {
        const uint8_t b = vram[(r * 80 + c) * 2];
        ch = b == 0 ? ' ' : pc::has_glyph(b) ? b : -1;
      }
      out += ch < 0 ? '?' : char(ch);
    }
    out += '\n';
  }
  return out;
}

bool write_file(const std::string& path, const std::string& contents, std::string& error) {
  std::unique_ptr<FILE, FileCloser> f(std::fopen(path.c_str(), "wb"));
  if (!f || std::fwrite(contents.data(), 1, contents.size(), f.get()) != contents.size() ||
      std::fflush(f.get()) != 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace host
