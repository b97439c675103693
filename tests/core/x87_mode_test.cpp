// SPDX-License-Identifier: MIT
#include "platform/x87_mode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/extended.h"

namespace {

using fieldlab::platform::EnsureX87Mode;

#if FIELDLAB_HARDWARE_EXTENDED
std::uint16_t ControlWord() {
  std::uint16_t control = 0;
  asm volatile("fnstcw %0" : "=m"(control));
  return control;
}

void SetControlWord(std::uint16_t control) {
  asm volatile("fldcw %0" : : "m"(control));
}

// 1/3 as the unit computes it now, as its significand.
std::uint64_t OneThird() {
  volatile long double one = 1, three = 3;
  const long double third = one / three;
  std::uint64_t significand = 0;
  std::memcpy(&significand, &third, sizeof significand);
  return significand;
}

constexpr std::uint16_t kDefault = 0x037f;  // every exception masked, 64 bits, to nearest

// Whatever a test leaves, the next starts from the default.
class X87Mode : public ::testing::Test {
 protected:
  void TearDown() override { SetControlWord(kDefault); }
};

TEST_F(X87Mode, ALoweredPrecisionOrAnotherRoundingIsCorrected) {
  const struct {
    const char* mode;
    std::uint16_t control;
    std::uint64_t third;  // 1/3 in that mode
  } cases[] = {
      {"53 bits", 0x027f, 0xaaaaaaaaaaaaa800u},
      {"24 bits", 0x007f, 0xaaaaab0000000000u},
      {"toward zero", 0x0f7f, 0xaaaaaaaaaaaaaaaau},
      {"upward, 53 bits", 0x0a7f, 0xaaaaaaaaaaaab000u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    SetControlWord(c.control);
    ASSERT_EQ(OneThird(), c.third);  // the mode really was in force
    EXPECT_TRUE(EnsureX87Mode());
    EXPECT_EQ(ControlWord(), kDefault);
    EXPECT_EQ(OneThird(), 0xaaaaaaaaaaaaaaabu);
  }
}

TEST_F(X87Mode, TheRightModeIsLeftAsItIs) {
  // The exception masks and the obsolete infinity bit are not the check's business.
  for (const std::uint16_t control : {kDefault, std::uint16_t{0x137f}}) {
    SetControlWord(control);
    EXPECT_FALSE(EnsureX87Mode());
    EXPECT_EQ(ControlWord(), control);
  }
  // Only the two fields change when they are wrong.
  SetControlWord(0x127f);
  EXPECT_TRUE(EnsureX87Mode());
  EXPECT_EQ(ControlWord(), 0x137f);
}
#else
TEST(X87Mode, NothingToCheckWithoutTheHardwareType) {
  EXPECT_FALSE(EnsureX87Mode());
}
#endif

}  // namespace
