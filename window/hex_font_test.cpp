/*
 * Checks ParseHexGlyph on whole font lines: the row and bit order of narrow glyphs, the folding of
 * wide ones, and lines it must refuse.
 */
#include "window/hex_font.h"

#include <gtest/gtest.h>

#include <string>

namespace dai {
namespace {

// The trailing carriage return must go before the digits are counted, or 33 characters would match
// neither length.
TEST(HexFont, NarrowGlyphRowsTopToBottom) {
  const auto g = ParseHexGlyph("00C9:0102040810204080FF00AA55F00F1234\r");
  ASSERT_TRUE(g);
  EXPECT_EQ(g->code, U'\u00C9');
  const std::array<uint8_t, 16> rows = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80,
                                        0xFF, 0x00, 0xAA, 0x55, 0xF0, 0x0F, 0x12, 0x34};
  EXPECT_EQ(g->rows, rows);
}

TEST(HexFont, WideGlyphFoldsColumnPairsInPlace) {
  // Rows of 16 columns: each pair of columns becomes one column, set when
  // either of the two is set.
  std::string line = "1F600:";
  // F00F folds to C3, its two outer pairs on each side being set; 3C3C folds to 66, as the pairs
  // 00 11 11 00 occur twice.
  const char* wide[16] = {"C000", "4000", "8000", "0003", "0001", "FFFF", "0000", "AAAA",
                          "5555", "F00F", "0180", "0100", "3C3C", "0000", "8001", "FF00"};
  for (const char* row : wide) line += row;
  const auto g = ParseHexGlyph(line);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->code, U'\U0001F600');
  const std::array<uint8_t, 16> rows = {0x80, 0x80, 0x80, 0x01, 0x01, 0xFF, 0x00, 0xFF,
                                        0xFF, 0xC3, 0x18, 0x10, 0x66, 0x00, 0x81, 0xF0};
  EXPECT_EQ(g->rows, rows);
}

// The first two lines have no colon, the third has no code before it, and the last has a code of
// seven digits, one over the limit.
TEST(HexFont, LinesThatHoldNoGlyph) {
  for (const char* line : {"", "# comment", ":00000000000000000000000000000000",
                           "0041:0000",                                // too short
                           "0041:00000000000000000000000000000000FF",  // neither 32 nor 64 digits
                           "0041:0000000000000000000000000000000G",    // not hex
                           "00Z1:00000000000000000000000000000000", "1234567:00000000000000000000000000000000"}) {
    EXPECT_FALSE(ParseHexGlyph(line)) << line;
  }
}

}  // namespace
}  // namespace dai
