// SPDX-License-Identifier: MIT
// The DOS directory search as it was before find_first listed its folder once:
// every call lists the directory, looks up each matching name and sorts them,
// then reports the next-th. The baseline Read's list is timed against
// (bench/read_bench.cpp). Cut from src/pc/dos.cpp at a47b6cf, the commit
// before 269912f; kept in a namespace of its own, read by that one benchmark.
#pragma once
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "files/files.h"
#include "pc/dos.h"

namespace brindlex {
namespace {

namespace fs = std::filesystem;

namespace before {

// Finds files by a DOS wildcard pattern in a host folder and hands them out one at a time. nff and
// nfn wrap find_first and find_next, which both go through report and listing. The search lives in
// one shared search_area, so a new find_first abandons the search before it, and find_next only
// makes sense after find_first. found_name also carries state: nfn takes the folder for its next
// result from the path left there.
struct Dta {
  char name[13] = {};
  uint8_t attr = 0;
  uint32_t size = 0;
  std::string dir, pattern;
  uint16_t mask = 0;
  int next = 0;
};

Dta search_area;
char found_name[128];

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Both slash kinds split, and the folder keeps its trailing slash: "a\b*.c" gives "a/" and "b*.c".
// A null path gives two empty strings.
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

// An empty path would fail to open, so a pattern without a folder searches the current one.
fs::path directory(const std::string& dir) { return dir.empty() ? fs::path(".") : fs::path(dir); }

bool dos_char(unsigned char c) {
  // The range test must come first: strchr would find a zero byte at the string's terminator.
  return c > 0x20 && c < 0x7F && !std::strchr("\"*+,/:;<=>?[\\]|", c);
}

bool dos_name(const std::string& name) {
  size_t dot = name.find('.');
  std::string base = name.substr(0, dot);
  std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
  // A trailing dot is refused, as "name." would otherwise have the same padded form as "name".
  if (dot != std::string::npos && ext.empty()) return false;
  return std::all_of(base.begin(), base.end(), dos_char) &&
         std::all_of(ext.begin(), ext.end(), dos_char);
}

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

std::vector<Entry> listing(const std::string& dir, const std::string& pattern, uint16_t mask,
                           bool& dir_found) {
  std::vector<Entry> out;
  std::error_code ec;
  fs::directory_iterator it(directory(dir), ec), end;
  dir_found = !ec;
  std::string fcb = fcb_form(pattern);
  // An error midway ends the loop but keeps the entries gathered so far, and dir_found still tells
  // only whether the folder opened.
  for (; !ec && it != end; it.increment(ec)) {
    std::string real = it->path().filename().string();
    if (!dos_name(real) || !matches(fcb, real)) continue;
    std::error_code sec;
    bool is_dir = it->is_directory(sec);
    if (is_dir ? !(mask & pc::dos::kAttrDirectory) : !it->is_regular_file(sec)) continue;
    uintmax_t size = is_dir ? 0 : it->file_size(sec);
    out.push_back({upper(real), real, is_dir, sec ? 0 : size});
  }
  // Names differing only in case share one DOS name. The tie-break on the real name fixes which
  // one unique keeps: "FOO" sorts before "foo", so "FOO" stays.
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
  // next moves only on success, so calls past the end keep returning kNoMoreFiles unless the
  // folder gains matches.
  if (dta.next >= static_cast<int>(found.size())) return pc::dos::kNoMoreFiles;
  const Entry& e = found[dta.next++];
  std::snprintf(dta.name, sizeof dta.name, "%s", e.dos.c_str());
  dta.attr = e.is_dir ? pc::dos::kAttrDirectory : pc::dos::kAttrArchive;
  // Sizes beyond 32 bits are capped at UINT32_MAX rather than wrapped.
  dta.size = static_cast<uint32_t>(std::min<uintmax_t>(e.size, UINT32_MAX));
  return 0;
}

int find_first(const char* path, uint16_t attr) {
  Dta& dta = search_area;
  split_path(path, dta.dir, dta.pattern);
  dta.mask = attr;
  dta.next = 0;
  dta.name[0] = 0;
  bool dir_found = false;
  int result = report(dta, dir_found);
  // With next at 0, running out means nothing matched at all, and dir_found separates that from a
  // folder that would not open.
  if (result == pc::dos::kNoMoreFiles)
    return dir_found ? pc::dos::kFileNotFound : pc::dos::kPathNotFound;
  return result;
}

int find_next() {
  bool dir_found = false;
  return report(search_area, dir_found);
}

char* name_found(const char* pattern, const char* name) {
  int dir = static_cast<int>(nameptr(pattern) - pattern);
  std::snprintf(found_name, sizeof found_name, "%.*s%s", dir, pattern, name);
  return strlower(found_name);
}

char* nff(const char* pattern) {
  if (find_first(pattern, pc::dos::kAttrHidden) != 0) return nullptr;
  return name_found(pattern, search_area.name);
}

char* nfn() {
  if (find_next() != 0) return nullptr;
  // The folder is copied out first because name_found prints into found_name, and snprintf must
  // not read from the buffer it writes.
  std::string dir(found_name, nameptr(found_name) - found_name);
  return name_found(dir.c_str(), search_area.name);
}

}  // namespace before

}  // namespace
}  // namespace brindlex
