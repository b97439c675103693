// SPDX-License-Identifier: MIT
// The core tests' main. The x87 mode is checked first, as the program does at start-up; a mode
// that had to be corrected fails the run, so that a runtime which lowers it is noticed.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/x87_mode.h"

namespace {

class X87ModeAtStart : public ::testing::Environment {
 public:
  explicit X87ModeAtStart(bool corrected) : corrected_(corrected) {}
  void SetUp() override {
    if (corrected_) {
      ADD_FAILURE() << "the x87 unit was not at 64-bit precision with rounding to nearest when "
                       "the tests started; it was set so";
    }
  }

 private:
  bool corrected_;
};

}  // namespace

int main(int argc, char** argv) {
  const bool corrected = fieldlab::platform::EnsureX87Mode();
  if (corrected) {
    std::fprintf(stderr,
                 "core tests: the x87 control word had to be set to 64-bit precision and "
                 "rounding to nearest\n");
  }
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new X87ModeAtStart(corrected));
  return RUN_ALL_TESTS();
}
