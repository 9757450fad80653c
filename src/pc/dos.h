// SPDX-License-Identifier: MIT
// DOS directory services over the host file system: find first / find next
// with a DOS name pattern, and opening a file whatever the case of its name.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

struct stat;

namespace pc::dos {

constexpr uint16_t kAttrReadOnly = 0x01, kAttrHidden = 0x02, kAttrSystem = 0x04,
                   kAttrDirectory = 0x10, kAttrArchive = 0x20;
constexpr int kNoMoreFiles = 18, kFileNotFound = 2, kPathNotFound = 3;

struct Listing;  // the entries one search found, in the order it reports them

// The disk transfer area a search fills: found name in DOS form (upper case,
// 8.3), its attribute and size; the rest is the search's own state. As with a
// directory search handle, find_first lists the directory once and find_next
// reports from that listing: a file removed in between is still reported.
struct Dta {
  char name[13] = {};
  uint8_t attr = 0;
  uint32_t size = 0;
  std::shared_ptr<const Listing> listing;  // search state
  size_t next = 0;
};

void set_dta(Dta* dta);  // AH=1Ah
int find_first(const char* pattern_path,
               uint16_t attr);  // AH=4Eh: 0, or kFileNotFound / kNoMoreFiles
int find_next();                // AH=4Fh: 0 or kNoMoreFiles

// fopen of a DOS name: an existing file is found without regard to case;
// a new file is created with the name as given. For reading only a regular
// file opens: a directory, a FIFO or a device (or a link to one) does not,
// and nothing waits on a FIFO.
FILE* open(const char* name, const char* mode);

// Opens a host path for reading only when it is a regular file, never
// waiting on a FIFO: the descriptor (blocking as usual), or -1. *st is the
// entry's status; it says what a refused entry is instead (st_mode 0 when
// even opening failed, with errno from open).
int open_regular(const char* path, struct stat* st);
// What an entry that is no regular file is, for a message: "a directory",
// "a named pipe", "a device", "a socket" or "a special file".
const char* kind_of(unsigned mode);

// The host path a DOS name stands for: the existing entry whose name differs
// only in case (the first in name order), else the name as given.
std::string host_path(const char* name);

}  // namespace pc::dos
