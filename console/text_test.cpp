/*
 * Checks the number, hexadecimal and character texts against tables of expected results. The
 * values sit mostly at the edges: zero, the signed 16-bit and 32-bit limits, and codes just inside
 * and outside one byte.
 */
#include "console/text.h"

#include <gtest/gtest.h>

#include <climits>

#include "console/platform_error.h"

namespace dai {
namespace {

TEST(Text, NumberTextAndNumberItem) {
  // 65535 must stay positive, which shows that decimal text is not cut to 16 bits.
  const struct {
    int32_t value;
    const char* text;
  } cases[] = {
      {0, " 0"},       {7, " 7"},     {-7, "-7"},
      {32767, " 32767"}, {-32768, "-32768"}, {65535, " 65535"},
      {INT32_MAX, " 2147483647"}, {INT32_MIN, "-2147483648"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumberText(c.value), c.text) << c.value;
    EXPECT_EQ(NumberItem(c.value), std::string(c.text) + " ") << c.value;
  }
}

TEST(Text, HexadecimalTextHasNoBlanksNoLeadingZerosAndUpperCase) {
  const struct {
    int32_t value;
    const char* hex16;  // nullptr: outside 16 bits
    const char* hex32;
  } cases[] = {
      {0, "0", "0"},
      {1, "1", "1"},
      {0xAB, "AB", "AB"},
      {0x02EE, "2EE", "2EE"},
      {0x7FFF, "7FFF", "7FFF"},
      {-1, "FFFF", "FFFFFFFF"},
      {-32768, "8000", "FFFF8000"},
      {-0x1234, "EDCC", "FFFFEDCC"},
      {0x14175, nullptr, "14175"},
      {INT32_MIN, nullptr, "80000000"},
      {INT32_MAX, nullptr, "7FFFFFFF"},
  };
  for (const auto& c : cases) {
    // 0x14175 and the 32-bit limits do not fit int16_t, so only their 32-bit text is compared.
    if (c.hex16) {
      EXPECT_EQ(HexText16(static_cast<int16_t>(c.value)), c.hex16) << c.value;
    }
    EXPECT_EQ(HexText32(c.value), c.hex32) << c.value;
  }
}

TEST(Text, ChrGivesOneByteAndRefusesCodesOutside0To255) {
  for (int32_t code : {0, 13, 65, 0x82, 255}) {
    const Bytes b = Chr(code);
    ASSERT_EQ(b.size(), 1u) << code;
    // Where char is signed, 0x82 would read back as -126 without this cast.
    EXPECT_EQ(static_cast<uint8_t>(b[0]), code);
  }
  for (int32_t code : {-1, 256, 65535, INT32_MIN}) {
    try {
      Chr(code);
      // Reached only when Chr does not throw; it records the failure and the loop goes on to the
      // next code.
      ADD_FAILURE() << code << " accepted";
    } catch (const PlatformError& e) {
      EXPECT_EQ(e.number(), ErrorNumber::kIllegalFunctionCall) << code;
    }
  }
}

}  // namespace
}  // namespace dai
