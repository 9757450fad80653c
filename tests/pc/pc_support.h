// SPDX-License-Identifier: MIT
// The start of every test of the emulated PC: the machine just switched on,
// driven by a queue host at virtual time 0.
#pragma once
#include <gtest/gtest.h>

#include "pc/cga.h"
#include "pc/virtual_host.h"

namespace pc_test {

class PcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    queue.reset();
    host::install(&queue);
    pc::reset();
  }
  void TearDown() override { host::install(nullptr); }

  host::QueueHost queue;
};

}  // namespace pc_test
