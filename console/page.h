// The text page: 80 by 25 cells of a code page 437 byte and its colours, the
// cursor, the palette and the printing rules. Plain data and pure operations;
// it knows nothing of threads or of how it is shown.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace dai {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;

struct Cell {
  uint8_t ch = ' ';
  uint8_t fg = 7;  // 0-15, 16-31 blinking
  uint8_t bg = 0;  // 0-15
  bool operator==(const Cell&) const = default;
};

// The 64 colours of the EGA set as 0xRRGGBB.
uint32_t EgaColour(int index);
// The default text palette: entry i shows EGA colour kDefaultPaletteEga[i].
extern const std::array<uint8_t, 16> kDefaultPaletteEga;

struct Page {
  std::array<Cell, kColumns * kRows> cells{};
  // 1-based cursor. Column 81 marks a pending row end: text ended in column 80
  // and the next character, or the next row end, moves to the next row.
  int row = 1;
  int column = 1;
  uint8_t fg = 7;
  uint8_t bg = 0;
  std::array<uint32_t, 16> palette{};  // 0xRRGGBB of each attribute
  bool cursorShown = false;            // the line input waits here
  uint64_t scrolls = 0;                // how often the page has scrolled up

  Page();
  Cell& at(int r, int c) { return cells[(r - 1) * kColumns + (c - 1)]; }
  const Cell& at(int r, int c) const { return cells[(r - 1) * kColumns + (c - 1)]; }

  // The cursor as a program reads it: a pending row end reads as column 1 of
  // the next row.
  int CursorRow() const;
  int CursorColumn() const;

  // Raw operations; range checks are the console's.
  void Clear();
  void Locate(int r, int c);
  void NewRow();                  // a row end: column 1 of the next row, scrolling on row 25
  void PutChar(uint8_t ch);       // one printed byte, controls acted on (7 is the console's)
  void PutText(std::string_view bytes);
  // The fit rule: an item of n bytes that does not fit in the rest of the row
  // starts at column 1 of the next row.
  void FitItem(int n);
  void PrintItem(std::string_view bytes);  // PutText after the fit rule
  void Blanks(int n);             // exempt from the fit rule
  void ToColumn(int c);
  void ScrollUp();
  void BlankRow(int r);

 private:
  void PutGlyph(uint8_t ch);
  void ResolvePending();
};

}  // namespace dai
