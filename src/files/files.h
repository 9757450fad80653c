// SPDX-License-Identifier: MIT
// Pattern files: the text format (also the save file's), the writer that never
// destroys an old file, the completion of a typed name, and Read and Write.
#pragma once
#include <cstdio>
#include <string>

namespace brindlex {

// The pattern format over the universe lifeseg names.
constexpr int kLinbufSize = 312;  // a row line of up to 311 characters and its zero
extern char linbuf[kLinbufSize];

int read_spec(FILE* f, int* top, int* left, int* bottom, int* right, int allow_wide);
void read_rgn(FILE* f, int top, int left, int bottom, int right);
void write_rgn(FILE* f, int top, int left, int bottom, int right);

// The same format without the universe or the screen, for tools. kv_read_line
// reads one line into buf (at most size - 1 characters, the rest of a longer
// line skipped), dropping every CR and taking a byte 1Ah as the end of the
// file: the line's length, or -1 at the end of the file. A line of more than
// kKvMaxLine characters (CRs not counted) is read no further than that:
// kKvLineTooLong, and the file is no pattern file.
constexpr long kKvMaxLine = 65536;
constexpr int kKvLineTooLong = -2;
int kv_read_line(FILE* f, char* buf, int size);
// A header line: 0 with its mark ('@' or '!') and the four numbers, -1 when it
// is not a header. Numbers too large for a coordinate come back as 32767 or
// -32768, so any range check refuses them. The range is the caller's to check.
int kv_parse_header(const char* line, char* mark, int* top, int* left, int* bottom, int* right);

// Writing a file without ever destroying the one it replaces: safe_create
// opens a temporary file in the file's directory; safe_commit flushes and
// checks it and renames it over name (0), or removes it and leaves an old file
// untouched (-1); safe_abort removes it. Every stream from safe_create ends in
// exactly one of the two. The existing file that a DOS name stands for is the
// one replaced, whatever the case of its name.
FILE* safe_create(const char* name);
int safe_commit(FILE* f);
void safe_abort(FILE* f);
// A new private file in dir under the same kind of dot name (which the
// program's directory search never lists), given a new file's mode, for
// writers that choose the final name themselves: its descriptor with its path
// in temp, or -1 with errno set.
int create_temporary(const std::string& dir, std::string& temp);
// Removes from dir the temporary files of safe_create that a run killed in
// the middle of a write left behind, once they are older than max_age_seconds
// (a younger one may belong to another instance still writing): how many.
constexpr long kStaleTemporaryAge = 3600;
int remove_stale_temporaries(const char* dir = ".", long max_age_seconds = kStaleTemporaryAge);

// Pattern-file names. wrt_name completes a typed name in place (at least 12
// bytes): its text up to the first ".", at most eight characters, then ".kv";
// -1 when that base is empty or holds a character DOS forbids in a name (the
// name then stays as typed). wrt_ask puts the overwrite question when the
// completed name exists in the directory: 0 to go on, -1 when declined.
int wrt_name(char* name);
int wrt_ask(const char* name);
// wrt_name, wrt_ask, then safe_create: the stream (finish it with safe_commit
// or safe_abort), or null. After null, *failed (when given) is 1 if the file
// could not be created and 0 if the name was refused or the overwrite declined.
FILE* wrt_open(char* name, int* failed = nullptr);

// The directory search of Read: the first and the next name matching pattern,
// lower-cased after the pattern's directory part, or null.
char* nff(const char* pattern);
char* nfn();
const char* nameptr(const char* path);
char* strlower(char* s);

void reset_files();  // Write offers no name, as at a new start

void do_read();
void do_write();

}  // namespace brindlex
