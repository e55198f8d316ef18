/*
 * Checks the code page 437 conversions both ways: byte to glyph and back, whole strings through
 * UTF-8, and the UTF-8 decoder and encoder beneath them. Broken or unmappable input is covered as
 * well as good input. The last test changes the process locale and puts it back, as the tests
 * share one process.
 */
#include "console/cp437.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <set>

namespace dai {
namespace {

using namespace literals;

Bytes AllBytes() {
  Bytes all;
  // An int counter can reach 256 and end the loop; a uint8_t would wrap to 0 first.
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  return all;
}

TEST(Cp437, EveryByteRoundTripsThroughItsGlyph) {
  std::set<char32_t> glyphs;
  for (int b = 0; b < 256; ++b) {
    const char32_t glyph = Cp437ToUnicode(static_cast<uint8_t>(b));
    EXPECT_EQ(UnicodeToCp437(glyph), std::optional<uint8_t>(static_cast<uint8_t>(b))) << b;
    glyphs.insert(glyph);
  }
  EXPECT_EQ(glyphs.size(), 256u);  // no two bytes share a glyph
  EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(AllBytes())), AllBytes());
}

TEST(Cp437, PicturesOfTheControlBytes) {
  Bytes controls;
  for (int b = 1; b < 0x20; ++b) controls += static_cast<char>(b);
  // 0x7F lies apart from the other control bytes; added last, it pairs with the final ⌂.
  controls += '\x7F';
  EXPECT_EQ(Cp437ToUtf8(controls), "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼⌂");
}

TEST(Cp437, FrenchLettersAndOtherGlyphs) {
  const struct {
    const char* utf8;
    uint8_t byte;
  } cases[] = {
      {"é", 0x82}, {"è", 0x8A}, {"ê", 0x88}, {"à", 0x85}, {"ç", 0x87}, {"ô", 0x93}, {"ù", 0x97},
      {"É", 0x90}, {"░", 0xB0}, {"╬", 0xCE}, {"█", 0xDB}, {"α", 0xE0}, {"ß", 0xE1}, {"■", 0xFE},
      {"\u00A0", 0xFF},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToCp437(c.utf8), Bytes(1, static_cast<char>(c.byte))) << c.utf8;
    EXPECT_EQ(Cp437ToUtf8(Bytes(1, static_cast<char>(c.byte))), c.utf8) << c.utf8;
  }
  // The literal is split after \x82 because the "c" that follows is a hex digit and would join the
  // escape.
  EXPECT_EQ(" écran 0"_cp, Bytes(" \x82" "cran 0"));
  EXPECT_EQ("Tous les fichiers doivent être"_cp, Bytes("Tous les fichiers doivent \x88tre"));
  EXPECT_EQ(Cp437ToUtf8("g\x82n\x82r\x82"), "généré");
}

TEST(Cp437, Utf8WithoutACodePage437Form) {
  const struct {
    const char* utf8;
    const char* bytes;
  } cases[] = {
      {"a€b", "ab"},           // no such glyph: dropped
      {"x😀y", "xy"},          // four-byte character
      {"a\xFF" "b", "ab"},     // not UTF-8 at all
      {"a\xC3" "b", "ab"},     // a lead byte without its continuation
      {"ab\xC3", "ab"},        // cut short at the end
      {"\r\n\t\x1B", "\r\n\t\x1B"},  // controls stay as they are
  };
  // The reverse direction is not symmetric for controls: U+000D and ♪ both give 0x0D, but 0x0D
  // gives only ♪.
  for (const auto& c : cases) EXPECT_EQ(Utf8ToCp437(c.utf8), Bytes(c.bytes)) << c.utf8;
}

TEST(Cp437, DecodeUtf8) {
  const struct {
    std::string_view utf8;
    size_t used;
    char32_t c;
  } cases[] = {
      {"A", 1, U'A'},
      {"é!", 2, U'é'},
      {"⌂", 3, U'⌂'},
      {"😀", 4, U'😀'},
      {"\xE2\x8C", 0, 0},       // incomplete
      {"\xFF", 1, 0xFFFD},      // invalid lead byte
      {"\xC3" "A", 1, 0xFFFD},  // invalid continuation
  };
  for (const auto& c : cases) {
    char32_t out = 0;
    EXPECT_EQ(DecodeUtf8(c.utf8, out), c.used) << c.utf8;
    // With 0 bytes used there is no character to compare.
    if (c.used) {
      EXPECT_EQ(out, c.c) << c.utf8;
    }
  }
  std::string s;
  for (char32_t c : {U'A', U'é', U'⌂', U'😀'}) AppendUtf8(s, c);
  EXPECT_EQ(s, "Aé⌂😀");
}

TEST(Cp437, EveryGlyphTakesOneTerminalColumn) {
  // A glyph two columns wide (or none) would shift the rest of its row.
  const std::string saved = std::setlocale(LC_CTYPE, nullptr);
  // wcwidth follows LC_CTYPE, so a UTF-8 locale must be active before the glyphs are measured.
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  for (int b = 1; b < 256; ++b) {
    EXPECT_EQ(wcwidth(static_cast<wchar_t>(Cp437ToUnicode(static_cast<uint8_t>(b)))), 1) << b;
  }
  // EXPECT_EQ does not leave the test on a mismatch, so this restore is still reached.
  std::setlocale(LC_CTYPE, saved.c_str());
}

}  // namespace
}  // namespace dai
