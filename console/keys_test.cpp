/*
 * Table-driven checks of the queued key forms: one test pins each extended key's scan code and
 * two-byte form, the other runs typed characters through control codes, code page 437 lookups and
 * refusals.
 */
#include "console/keys.h"

#include <gtest/gtest.h>

namespace dai {
namespace {

TEST(Keys, ScanCodesOfTheExtendedKeys) {
  const struct {
    SpecialKey key;
    int scan;
  } cases[] = {
      {SpecialKey::kUp, 72},     {SpecialKey::kDown, 80},     {SpecialKey::kLeft, 75},
      {SpecialKey::kRight, 77},  {SpecialKey::kHome, 71},     {SpecialKey::kEnd, 79},
      {SpecialKey::kPageUp, 73}, {SpecialKey::kPageDown, 81}, {SpecialKey::kInsert, 82},
      {SpecialKey::kDelete, 83}, {SpecialKey::kF1, 59},       {SpecialKey::kF2, 60},
      {SpecialKey::kF3, 61},     {SpecialKey::kF4, 62},       {SpecialKey::kF5, 63},
      {SpecialKey::kF6, 64},     {SpecialKey::kF7, 65},       {SpecialKey::kF8, 66},
      {SpecialKey::kF9, 67},     {SpecialKey::kF10, 68},      {SpecialKey::kF11, 133},
      {SpecialKey::kF12, 134},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScanCode(c.key), c.scan) << c.scan;
    const Bytes queued = ExtendedKey(c.key);
    // A wrong size ends the test here, so the indexing below stays in bounds.
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[0], '\0');
    // 133 and 134 do not fit a signed char, so the byte is read back unsigned before it is
    // compared with the int.
    EXPECT_EQ(static_cast<uint8_t>(queued[1]), c.scan);
  }
}

TEST(Keys, TypedCharacters) {
  const struct {
    char32_t c;
    std::optional<Bytes> queued;
  } cases[] = {
      {U'A', Bytes("A")},        {U' ', Bytes(" ")},      {U'~', Bytes("~")},
      {U'é', Bytes("\x82")},     {U'è', Bytes("\x8A")},   {U'ê', Bytes("\x88")},
      {U'ß', Bytes("\xE1")},     {U'\u00A0', Bytes("\xFF")},
      {U'\r', Bytes("\r")},      {U'\t', Bytes("\t")},    {U'\x1B', Bytes("\x1B")},
      {U'\x01', Bytes("\x01")},  {U'\x1A', Bytes("\x1A")},
      {U'☺', Bytes("\x01")},     // typed as the picture, stored as its byte
      {U'€', std::nullopt},      {U'ŝ', std::nullopt},    {U'\0', std::nullopt},
      {U'\uFFFD', std::nullopt},
  };
  // The code point is printed as a number on failure. U+0001 and the smiling face both give byte
  // 1, so the queued form cannot tell them apart.
  for (const auto& c : cases) EXPECT_EQ(CharacterKey(c.c), c.queued) << static_cast<uint32_t>(c.c);
}

}  // namespace
}  // namespace dai
