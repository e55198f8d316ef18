/*
 * Applies printed bytes to the cell grid and moves the cursor. PutText feeds PutChar, which acts
 * on control codes and hands other bytes to PutGlyph. Rows end late: a glyph in column 80 leaves
 * column at 81, and ResolvePending makes the real row end before the next glyph. Blanked cells
 * take the current fg and bg.
 */
#include "console/page.h"

namespace dai {

const std::array<uint8_t, 16> kDefaultPaletteEga = {0,  1,  2,  3,  4,  5,  20, 7,
                                                    56, 57, 58, 59, 60, 61, 62, 63};

uint32_t EgaColour(int index) {
  // Each channel has a primary bit (2/3 of full scale) and a secondary bit (1/3).
  auto channel = [index](int primary, int secondary) -> uint32_t {
    return ((index >> primary) & 1) * 0xAA + ((index >> secondary) & 1) * 0x55;
  };
  // Index 20 sets bits 4 and 2: red 0xAA, green 0x55, blue 0, so 0xAA5500.
  return (channel(2, 5) << 16) | (channel(1, 4) << 8) | channel(0, 3);
}

Page::Page() {
  for (int i = 0; i < 16; ++i) palette[i] = EgaColour(kDefaultPaletteEga[i]);
}

int Page::CursorRow() const {
  if (column > kColumns) return row < kRows ? row + 1 : kRows;
  return row;
}

int Page::CursorColumn() const { return column > kColumns ? 1 : column; }

void Page::BlankRow(int r) {
  for (int c = 1; c <= kColumns; ++c) at(r, c) = Cell{' ', fg, bg};
}

void Page::Clear() {
  for (int r = 1; r <= kRows; ++r) BlankRow(r);
  row = 1;
  column = 1;
}

void Page::Locate(int r, int c) {
  row = r;
  column = c;
}

void Page::ScrollUp() {
  // Runs from the top down so that each row is copied before it is overwritten.
  for (int r = 1; r < kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) at(r, c) = at(r + 1, c);
  }
  BlankRow(kRows);
  ++scrolls;
}

void Page::NewRow() {
  column = 1;
  if (row < kRows) {
    ++row;
  } else {
    ScrollUp();
  }
}

void Page::ResolvePending() {
  if (column > kColumns) NewRow();
}

void Page::PutGlyph(uint8_t ch) {
  ResolvePending();
  at(row, column) = Cell{ch, fg, bg};
  ++column;  // past column 80 this is the pending row end
}

void Page::PutChar(uint8_t ch) {
  switch (ch) {
    case 7:  // the bell's pause is the console's; nothing shows
      return;
    case 9: {
      ResolvePending();
      // No tab stop is left from column 73 on, so the tab ends the row without writing blanks.
      if (column >= 73) {
        NewRow();
        return;
      }
      // Stops are 1, 9, 17 and so on: column 20 gives (19 / 8 + 1) * 8 + 1 = 25.
      const int stop = ((column - 1) / 8 + 1) * 8 + 1;
      while (column < stop) PutGlyph(' ');
      return;
    }
    case 10:
    case 13:
      NewRow();
      return;
    case 11:
      row = 1;
      column = 1;
      return;
    case 12:
      Clear();
      return;
    case 28:
      if (column < kColumns) ++column;
      return;
    case 29:
      if (column > kColumns) {
        column = kColumns;
      } else if (column > 1) {
        --column;
      }
      return;
    case 30:
      if (row > 1) --row;
      return;
    case 31:
      if (row < kRows) ++row;
      return;
    default:
      PutGlyph(ch);
  }
}

void Page::PutText(std::string_view bytes) {
  for (char b : bytes) PutChar(static_cast<uint8_t>(b));
}

void Page::FitItem(int n) {
  // Column 75 leaves 6 cells, so 6 bytes stay and 7 move down. A pending row end is left for
  // PutGlyph to resolve.
  if (n > 0 && column > 1 && column <= kColumns && n > kColumns - column + 1) NewRow();
}

void Page::PrintItem(std::string_view bytes) {
  FitItem(static_cast<int>(bytes.size()));
  PutText(bytes);
}

void Page::Blanks(int n) {
  for (int i = 0; i < n; ++i) PutGlyph(' ');
}

void Page::ToColumn(int c) {
  ResolvePending();
  // A target behind the cursor is reached on the next row, blanking from column 1.
  if (column > c) NewRow();
  while (column < c) PutGlyph(' ');
}

}  // namespace dai
