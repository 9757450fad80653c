// SPDX-License-Identifier: MIT
// The help file "brindlex.hlp": its index (topic names, the Help menu, where
// each topic's text begins), the viewer, and the search for the file in the
// current directory, along PATH and beside the executable.
#pragma once
#include <cstdio>

#include "console/menu.h"

namespace brindlex {

constexpr int kHelpTopics = 10;
constexpr int kHelpName = 8;    // characters of a topic name
constexpr int kHelpLine = 100;  // pieces of 99 characters and the zero
constexpr int kHelpPath = 256;  // the path buffer of the search
constexpr const char* kHelpFile = "brindlex.hlp";

extern char help_prompts[kHelpTopics][kHelpName + 1];
// The ten topics and the terminator after them.
extern menu_entry help_menu[kHelpTopics + 1];
extern long help_offsets[kHelpTopics];
extern char hlinbuf[kHelpLine];

void inithelp();
void dohelp();

FILE* pfopen(const char* name, const char* mode);
char* pfind(const char* name);
int exist(const char* path);

// The folder of the running executable (null or "" for none): searched after
// PATH, and ../share/brindlex/ beside it.
void set_program_dir(const char* dir);
// No topics and no program folder, as before inithelp and set_program_dir.
void reset_help();

// Builds the index from a stream open at its start, without touching the
// screen; returns the number of headers indexed (at most ten).
int index_help(FILE* f);
// One line of a DOS text file, as fgets reads it: carriage returns are dropped
// and a byte 1Ah ends the file. Null at the end of the file.
char* help_gets(char* buf, int size, FILE* f);

}  // namespace brindlex
