// SPDX-License-Identifier: MIT
// The scratch directory, whole-file and file-size-limit helpers of the
// pattern-file tests, built into this program too.
#include "files/files_support.cpp"
