// SPDX-License-Identifier: MIT
// Pattern-file names: completing a typed name to a DOS name with ".kv" in the
// current directory, the overwrite question, and the directory search that
// lists the pattern files for Read.
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/message.h"
#include "files/files.h"
#include "pc/dos.h"
#include "pc/host.h"

namespace brindlex {
namespace {

constexpr int kBaseMax = 8;
constexpr int kResultSize = 128;

pc::dos::Dta search_area;
char found_name[kResultSize];

// A typed base name stays in the current directory and is a name DOS could
// hold: no path separator, no drive, no wildcard, no blank.
bool dos_base(const char* base) {
  if (!*base) return false;
  for (const char* p = base; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c <= 0x20 || c >= 0x7F || std::strchr("\"*+,/:;<=>?[\\]|", c)) return false;
  }
  return true;
}

// The result buffer: the pattern's directory part, then name, lower-cased.
char* name_found(const char* pattern, const char* name) {
  int dir = static_cast<int>(nameptr(pattern) - pattern);
  std::snprintf(found_name, sizeof found_name, "%.*s%s", dir, pattern, name);
  return strlower(found_name);
}

}  // namespace

const char* nameptr(const char* path) {
  const char* slash = std::strrchr(path, '/');
  const char* backslash = std::strrchr(path, '\\');
  const char* last = slash > backslash ? slash : backslash;
  if (!last) last = std::strrchr(path, ':');
  return last ? last + 1 : path;
}

char* strlower(char* s) {
  for (char* p = s; *p; ++p) *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
  return s;
}

char* nff(const char* pattern) {
  pc::dos::set_dta(&search_area);
  if (pc::dos::find_first(pattern, pc::dos::kAttrHidden) != 0) return nullptr;
  return name_found(pattern, search_area.name);
}

char* nfn() {
  if (pc::dos::find_next() != 0) return nullptr;
  // The directory part is the one nff put in the buffer.
  std::string dir(found_name, nameptr(found_name) - found_name);
  return name_found(dir.c_str(), search_area.name);
}

int wrt_name(char* name) {
  char base[kBaseMax + 1];
  std::snprintf(base, sizeof base, "%s", name);
  if (char* dot = std::strchr(base, '.')) *dot = '\0';
  if (!dos_base(base)) return -1;
  std::sprintf(name, "%s.kv", base);
  return 0;
}

int wrt_ask(const char* name) {
  // A file another writer of the folder (the page's other tabs) made since it
  // was last listed is asked about too.
  const char* slash = std::strrchr(name, '/');
  host::current().folder_listed(slash ? std::string(name, slash + 1 - name).c_str() : ".");
  struct stat st;
  if (lstat(pc::dos::host_path(name).c_str(), &st) != 0) return 0;
  const char* answer = msggets("\aFile exists, Overwrite", "y");
  return std::tolower(static_cast<unsigned char>(answer[0])) == 'y' ? 0 : -1;
}

FILE* wrt_open(char* name, int* failed) {
  if (failed) *failed = 0;
  if (wrt_name(name) != 0 || wrt_ask(name) != 0) return nullptr;
  FILE* f = safe_create(name);
  if (!f && failed) *failed = 1;
  return f;
}

}  // namespace brindlex
