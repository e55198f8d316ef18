#include "terminal/term_keys.h"

#include <gtest/gtest.h>

#define NCURSES_NOMACROS
#include <curses.h>

namespace dai {
namespace {

TermKey Queued(Bytes bytes) { return TermKey{TermKey::Kind::kKey, std::move(bytes)}; }
TermKey Scan(int code) { return Queued(Bytes{'\0', static_cast<char>(code)}); }

TEST(TermKeys, CharactersAndControls) {
  const struct {
    uint32_t value;
    TermKey expected;
  } cases[] = {
      {'a', Queued("a")},
      {'1', Queued("1")},
      {U'é', Queued("\x82")},
      {U'è', Queued("\x8A")},
      {U'ê', Queued("\x88")},
      {U'ç', Queued("\x87")},
      {U'░', Queued("\xB0")},
      {U'⌂', Queued("\x7F")},  // the picture of 7F is typed as 7F
      {13, Queued("\r")},      // Enter
      {9, Queued("\t")},       // Tab
      {27, Queued("\x1B")},    // Escape
      {127, Queued("\b")},     // Backspace as most terminals send it
      {8, Queued("\b")},       // ... or as Ctrl+H
      {1, Queued("\x01")},     // Ctrl+A
      {26, Queued("\x1A")},    // Ctrl+Z: a key, not a suspension
      {10, Queued("\n")},      // Ctrl+J
      {U'€', TermKey{}},       // no code page 437 form: nothing stored
      {U'😀', TermKey{}},
      {0, TermKey{}},          // Ctrl+Space
      {3, TermKey{TermKey::Kind::kBreak, {}}},  // Ctrl+C ends the run
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeTermKey(OK, c.value), c.expected) << c.value;
}

TEST(TermKeys, KeyCodes) {
  const struct {
    int code;
    TermKey expected;
  } cases[] = {
      {KEY_UP, Scan(72)},    {KEY_DOWN, Scan(80)},  {KEY_LEFT, Scan(75)},    {KEY_RIGHT, Scan(77)},
      {KEY_HOME, Scan(71)},  {KEY_END, Scan(79)},   {KEY_PPAGE, Scan(73)},   {KEY_NPAGE, Scan(81)},
      {KEY_IC, Scan(82)},    {KEY_DC, Scan(83)},    {KEY_A1, Scan(71)},      {KEY_C1, Scan(79)},
      {KEY_A3, Scan(73)},    {KEY_C3, Scan(81)},    {KEY_F(1), Scan(59)},    {KEY_F(5), Scan(63)},
      {KEY_F(10), Scan(68)}, {KEY_F(11), Scan(133)}, {KEY_F(12), Scan(134)},
      {KEY_BACKSPACE, Queued("\b")},
      {KEY_ENTER, Queued("\r")},
      {KEY_RESIZE, TermKey{TermKey::Kind::kResize, {}}},
      {KEY_F(13), TermKey{}},  // no such key on the PC's keyboard
      {KEY_MOUSE, TermKey{}},
      {KEY_BTAB, TermKey{}},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeTermKey(KEY_CODE_YES, static_cast<uint32_t>(c.code)), c.expected) << c.code;
}

TEST(TermKeys, NothingWithoutAKey) {
  EXPECT_EQ(DecodeTermKey(ERR, 0), TermKey{});
  EXPECT_EQ(DecodeTermKey(ERR, 'a'), TermKey{});
  // A key code is not a character: KEY_UP's value typed as a character is
  // the character of that code.
  EXPECT_NE(DecodeTermKey(OK, KEY_UP), Scan(72));
}

}  // namespace
}  // namespace dai
