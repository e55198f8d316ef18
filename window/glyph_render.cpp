/*
 * Turns a page of character cells into one 32-bit colour per pixel. RenderPage visits the cells
 * row by row and DrawCell fills each one's block in the caller's buffer, which must hold the full
 * picture; a call overwrites all of it and keeps nothing for the next.
 */
#include "window/glyph_render.h"

namespace dai {

namespace {

void DrawCell(const Page& page, int r, int c, bool blinkOn, uint32_t* pixels) {
  const Cell& cell = page.at(r, c);
  // A foreground of 30 blinks and takes its colour from palette entry 30 & 15 = 14.
  const bool blinking = cell.fg >= 16;
  const uint32_t bg = page.palette[cell.bg & 15];
  const uint32_t fg = page.palette[cell.fg & 15];
  const bool glyphShown = !blinking || blinkOn;
  const bool cursorHere = blinkOn && page.cursorShown && page.CursorRow() == r && page.CursorColumn() == c;
  const Glyph& glyph = kCp437Glyphs[cell.ch];
  // Rows and columns count from 1: cell (10, 37) starts at pixel 144 * 640 + 288.
  uint32_t* origin = pixels + (r - 1) * kCellHeight * kPictureWidth + (c - 1) * kCellWidth;
  for (int y = 0; y < kCellHeight; ++y) {
    uint8_t bits = glyphShown ? glyph[y] : 0;
    if (cursorHere && y >= kCursorFirstLine && y <= kCursorLastLine) bits = 0xFF;
    uint32_t* line = origin + y * kPictureWidth;
    for (int x = 0; x < kCellWidth; ++x) line[x] = (bits & (0x80 >> x)) ? fg : bg;
  }
}

}  // namespace

void RenderPage(const Page& page, bool blinkOn, uint32_t* pixels) {
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) DrawCell(page, r, c, blinkOn, pixels);
  }
}

std::vector<uint32_t> RenderPage(const Page& page, bool blinkOn) {
  std::vector<uint32_t> pixels(static_cast<size_t>(kPictureWidth) * kPictureHeight);
  RenderPage(page, blinkOn, pixels.data());
  return pixels;
}

bool PageBlinks(const Page& page) {
  if (page.cursorShown) return true;
  for (const Cell& cell : page.cells) {
    if (cell.fg >= 16) return true;
  }
  return false;
}

}  // namespace dai
