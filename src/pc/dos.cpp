// SPDX-License-Identifier: MIT
// DOS directory services over the host file system. Only names a DOS program
// could have are listed, in upper case; names are matched without regard to
// case, so "GLIDER.KV" finds and opens glider.kv.
#include "pc/dos.h"

#include <dirent.h>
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

#include "pc/host.h"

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
  uint32_t size;
};

}  // namespace

struct Listing {
  std::vector<Entry> entries;
};

namespace {

enum class Kind { Unlisted, File, Directory };

// What entry e of the open directory fd is to a search, and a file's size. The
// entry's own type settles a directory or a special file without a lookup; a
// link is followed, and a regular file is looked up only for its size (0 when
// that fails).
Kind kind_of_entry(int fd, const dirent& e, uintmax_t& size) {
  size = 0;
  if (e.d_type == DT_DIR) return Kind::Directory;
  if (e.d_type != DT_REG && e.d_type != DT_LNK && e.d_type != DT_UNKNOWN) return Kind::Unlisted;
  struct stat st;
  const bool known = fstatat(fd, e.d_name, &st, 0) == 0;
  if (e.d_type == DT_REG) {
    if (known && S_ISREG(st.st_mode)) size = static_cast<uintmax_t>(st.st_size);
    return Kind::File;
  }
  if (!known) return Kind::Unlisted;  // a dangling link
  if (S_ISDIR(st.st_mode)) return Kind::Directory;
  if (!S_ISREG(st.st_mode)) return Kind::Unlisted;
  size = static_cast<uintmax_t>(st.st_size);
  return Kind::File;
}

// Of names that differ only in case, the search lists the first.
void name_order(std::vector<Entry>& entries) {
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.dos != b.dos ? a.dos < b.dos : a.real < b.real;
  });
  entries.erase(std::unique(entries.begin(), entries.end(),
                            [](const Entry& a, const Entry& b) { return a.dos == b.dos; }),
                entries.end());
}

// The entries of the open directory d that the search lists, in name order.
// Only the names that match are looked up.
std::shared_ptr<Listing> list_folder(DIR* d, const std::string& pattern, uint16_t mask) {
  auto out = std::make_shared<Listing>();
  const std::string fcb = fcb_form(pattern);
  const int fd = dirfd(d);
  while (const dirent* e = readdir(d)) {
    const std::string real = e->d_name;
    if (!dos_name(real) || !matches(fcb, real)) continue;
    uintmax_t size = 0;
    const Kind kind = kind_of_entry(fd, *e, size);
    if (kind == Kind::Unlisted || (kind == Kind::Directory && !(mask & kAttrDirectory))) continue;
    out->entries.push_back({upper(real), real, kind == Kind::Directory,
                            static_cast<uint32_t>(std::min<uintmax_t>(size, UINT32_MAX))});
  }
  name_order(out->entries);
  return out;
}

int report(Dta& dta) {
  if (!dta.listing || dta.next >= dta.listing->entries.size()) return kNoMoreFiles;
  const Entry& e = dta.listing->entries[dta.next++];
  std::snprintf(dta.name, sizeof dta.name, "%s", e.dos.c_str());
  dta.attr = e.is_dir ? kAttrDirectory : kAttrArchive;
  dta.size = e.size;
  return 0;
}

}  // namespace

void set_dta(Dta* dta) { g_dta = dta ? dta : &g_default_dta; }

int find_first(const char* path, uint16_t attr) {
  Dta& dta = *g_dta;
  std::string dir, pattern;
  split_path(path, dir, pattern);
  dta.listing.reset();
  dta.next = 0;
  dta.name[0] = 0;
  const char* folder = dir.empty() ? "." : dir.c_str();
  host::current().folder_listed(folder);
  DIR* d = opendir(folder);
  if (!d) return kPathNotFound;
  dta.listing = list_folder(d, pattern, attr);
  closedir(d);
  const int result = report(dta);
  return result == kNoMoreFiles ? kFileNotFound : result;
}

int find_next() { return report(*g_dta); }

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
