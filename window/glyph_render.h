// The picture of the page: 80 by 25 cells of 8 by 16 pixels, 640 by 400 in
// all. Pure: the window front end shows what this draws, and the tests check
// it without a display.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "console/page.h"

namespace dai {

inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 16;
inline constexpr int kPictureWidth = kColumns * kCellWidth;   // 640
inline constexpr int kPictureHeight = kRows * kCellHeight;    // 400

// Sixteen rows from the top; in each, bit 7 is the leftmost pixel.
using Glyph = std::array<uint8_t, 16>;
// The code page 437 glyph of every byte, generated from the font at build time.
extern const std::array<Glyph, 256> kCp437Glyphs;

// The pixel rows of the text cursor within its cell, as on the PC's text
// screen: a two-line underline.
inline constexpr int kCursorFirstLine = 13;
inline constexpr int kCursorLastLine = 14;
// Blinking text and the cursor show for one phase and hide for the next.
inline constexpr int kBlinkPhaseMs = 250;

// Draws `page` as 0xRRGGBB pixels, row after row from the top left. `blinkOn`
// is the blink phase: blinking foregrounds (16-31) and the cursor show only
// while it is on.
void RenderPage(const Page& page, bool blinkOn, uint32_t* pixels);
std::vector<uint32_t> RenderPage(const Page& page, bool blinkOn);

// Whether the picture of `page` changes with the blink phase.
bool PageBlinks(const Page& page);

}  // namespace dai
