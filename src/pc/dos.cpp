// SPDX-License-Identifier: MIT
// DOS directory services over the host file system. Only names a DOS program
// could have are listed, in upper case; names are matched without regard to
// case, so "GLIDER.KV" finds and opens glider.kv.
#include "pc/dos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace pc::dos {
namespace fs = std::filesystem;
namespace {

Dta g_default_dta;  // DOS keeps one in every program's prefix
Dta* g_dta = &g_default_dta;

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The directory part of a DOS or host path ("" when none) and the name after it.
void split_path(const char* path, std::string& dir, std::string& name) {
  std::string p = path ? path : "";
  std::replace(p.begin(), p.end(), '\\', '/');
  size_t slash = p.rfind('/');
  if (slash == std::string::npos) {
    dir.clear();
    name = p;
  } else {
    dir = p.substr(0, slash + 1);
    name = p.substr(slash + 1);
  }
}

fs::path directory(const std::string& dir) { return dir.empty() ? fs::path(".") : fs::path(dir); }

bool dos_char(unsigned char c) {
  return c > 0x20 && c < 0x7F && !std::strchr("\"*+,/:;<=>?[\\]|", c);
}

// A name DOS could hold: base of 1 to 8 characters, at most one dot, an
// extension of 1 to 3 characters after it.
bool dos_name(const std::string& name) {
  size_t dot = name.find('.');
  std::string base = name.substr(0, dot);
  std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
  if (dot != std::string::npos && ext.empty()) return false;
  return std::all_of(base.begin(), base.end(), dos_char) &&
         std::all_of(ext.begin(), ext.end(), dos_char);
}

// A name or pattern in the 11-character form of a directory entry: the base
// padded to 8, the extension to 3; a "*" fills the rest of its field with "?".
std::string fcb_form(const std::string& name) {
  size_t dot = name.find('.');
  std::string parts[2] = {name.substr(0, dot),
                          dot == std::string::npos ? "" : name.substr(dot + 1)};
  std::string out;
  for (int f = 0; f < 2; ++f) {
    size_t width = f == 0 ? 8 : 3;
    std::string field;
    for (char c : upper(parts[f])) {
      if (field.size() == width) break;
      if (c == '*') {
        field.append(width - field.size(), '?');
        break;
      }
      field += c;
    }
    field.append(width - field.size(), ' ');
    out += field;
  }
  return out;
}

bool matches(const std::string& fcb_pattern, const std::string& name) {
  std::string n = fcb_form(name);
  for (size_t i = 0; i < 11; ++i)
    if (fcb_pattern[i] != '?' && fcb_pattern[i] != n[i]) return false;
  return true;
}

struct Entry {
  std::string dos, real;
  bool is_dir;
  uintmax_t size;
};

// The entries of dir that the search lists, in name order; of names that differ
// only in case, the first.
std::vector<Entry> listing(const std::string& dir, const std::string& pattern, uint16_t mask,
                           bool& dir_found) {
  std::vector<Entry> out;
  std::error_code ec;
  fs::directory_iterator it(directory(dir), ec), end;
  dir_found = !ec;
  std::string fcb = fcb_form(pattern);
  for (; !ec && it != end; it.increment(ec)) {
    std::string real = it->path().filename().string();
    if (!dos_name(real) || !matches(fcb, real)) continue;
    std::error_code sec;
    bool is_dir = it->is_directory(sec);
    if (is_dir ? !(mask & kAttrDirectory) : !it->is_regular_file(sec)) continue;
    uintmax_t size = is_dir ? 0 : it->file_size(sec);
    out.push_back({upper(real), real, is_dir, sec ? 0 : size});
  }
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
    return a.dos != b.dos ? a.dos < b.dos : a.real < b.real;
  });
  out.erase(std::unique(out.begin(), out.end(),
                        [](const Entry& a, const Entry& b) { return a.dos == b.dos; }),
            out.end());
  return out;
}

int report(Dta& dta, bool& dir_found) {
  std::vector<Entry> found = listing(dta.dir, dta.pattern, dta.mask, dir_found);
  if (dta.next >= static_cast<int>(found.size())) return kNoMoreFiles;
  const Entry& e = found[dta.next++];
  std::snprintf(dta.name, sizeof dta.name, "%s", e.dos.c_str());
  dta.attr = e.is_dir ? kAttrDirectory : kAttrArchive;
  dta.size = static_cast<uint32_t>(std::min<uintmax_t>(e.size, UINT32_MAX));
  return 0;
}

}  // namespace

void set_dta(Dta* dta) { g_dta = dta ? dta : &g_default_dta; }

int find_first(const char* path, uint16_t attr) {
  Dta& dta = *g_dta;
  split_path(path, dta.dir, dta.pattern);
  dta.mask = attr;
  dta.next = 0;
  dta.name[0] = 0;
  bool dir_found = false;
  int result = report(dta, dir_found);
  if (result == kNoMoreFiles) return dir_found ? kFileNotFound : kPathNotFound;
  return result;
}

int find_next() {
  bool dir_found = false;
  return report(*g_dta, dir_found);
}

std::string host_path(const char* name) {
  std::string dir, base;
  split_path(name, dir, base);
  std::string path = dir + base;
  std::error_code ec;
  if (!base.empty() && !fs::exists(fs::symlink_status(path, ec))) {
    // An existing file of the same name in another case is the one DOS meant.
    std::string want = upper(base), found;
    for (fs::directory_iterator it(directory(dir), ec), end; !ec && it != end; it.increment(ec)) {
      std::string real = it->path().filename().string();
      if (upper(real) == want && (found.empty() || real < found)) found = real;
    }
    if (!found.empty()) path = dir + found;
  }
  return path;
}

// A file opened for reading must be a regular file: DOS has no FIFO to wait
// on, and a directory, a device such as /dev/zero or a link to one is not a
// file a program can have written. Opening without blocking lets a FIFO be
// looked at before anything waits for a writer.
int open_regular(const char* path, struct stat* st) {
  st->st_mode = 0;
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) {
    ::close(fd);
    errno = EACCES;
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

const char* kind_of(unsigned mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "a special file";
}

FILE* open(const char* name, const char* mode) {
  const std::string path = host_path(name);
  if (mode[0] != 'r' || std::strchr(mode, '+')) return std::fopen(path.c_str(), mode);
  struct stat st;
  const int fd = open_regular(path.c_str(), &st);
  if (fd < 0) return nullptr;
  FILE* f = fdopen(fd, mode);
  if (!f) ::close(fd);
  return f;
}

}  // namespace pc::dos
