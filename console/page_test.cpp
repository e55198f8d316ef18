#include "console/page.h"

#include <gtest/gtest.h>

#include <string>

namespace dai {
namespace {

// Row r of the page, trailing blanks removed.
std::string RowText(const Page& p, int r) {
  std::string out;
  for (int c = 1; c <= kColumns; ++c) out += static_cast<char>(p.at(r, c).ch);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// A page whose rows 1-25 read "r1" .. "r25", printed in 15 on 2.
Page NumberedPage() {
  Page p;
  p.fg = 15;
  p.bg = 2;
  p.Clear();
  for (int r = 1; r <= kRows; ++r) {
    p.Locate(r, 1);
    p.PutText("r" + std::to_string(r));
  }
  return p;
}

TEST(Page, FitRule) {
  const struct {
    int column;  // where the item is printed, on row 5
    int length;
    int firstRow, firstColumn;  // where its first byte lands
    int cursorRow, cursorColumn;  // the cursor as read afterwards
  } cases[] = {
      {1, 10, 5, 1, 5, 11},
      {75, 6, 5, 75, 6, 1},   // ends in column 80 exactly: fits, row end pending
      {75, 7, 6, 1, 6, 8},    // one too many: starts on the next row
      {80, 1, 5, 80, 6, 1},
      {80, 2, 6, 1, 6, 3},
      {1, 80, 5, 1, 6, 1},
      {1, 100, 5, 1, 6, 21},  // longer than a row from column 1: just wraps
      {10, 100, 6, 1, 7, 21}, // longer than a row elsewhere: next row, then wraps
      {40, 0, 5, 40, 5, 40},  // an empty item moves nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("column " + std::to_string(c.column) + " length " + std::to_string(c.length));
    Page p;
    p.Locate(5, c.column);
    std::string item(static_cast<size_t>(c.length), 'x');
    if (!item.empty()) item[0] = 'A';
    p.PrintItem(item);
    if (c.length > 0) {
      EXPECT_EQ(p.at(c.firstRow, c.firstColumn).ch, 'A');
      if (c.firstRow != 5) {
        EXPECT_EQ(RowText(p, 5), "");
      }
    }
    EXPECT_EQ(p.CursorRow(), c.cursorRow);
    EXPECT_EQ(p.CursorColumn(), c.cursorColumn);
  }
}

// Text ending in column 80 leaves the row end pending: the cursor reads as
// column 1 of the next row, the next byte goes there, and a row end then
// moves only once.
TEST(Page, PendingRowEndAfterColumn80) {
  Page p;
  p.Locate(3, 1);
  p.PutText(std::string(80, 'a'));
  EXPECT_EQ(p.CursorRow(), 4);
  EXPECT_EQ(p.CursorColumn(), 1);
  EXPECT_EQ(RowText(p, 4), "");

  Page byte = p;
  byte.PutText("b");
  EXPECT_EQ(RowText(byte, 3), std::string(80, 'a'));
  EXPECT_EQ(RowText(byte, 4), "b");

  Page rowEnd = p;
  rowEnd.NewRow();
  EXPECT_EQ(rowEnd.CursorRow(), 4);
  EXPECT_EQ(rowEnd.CursorColumn(), 1);
  rowEnd.PutText("c");
  EXPECT_EQ(RowText(rowEnd, 4), "c");

  // On row 25 the pending row end reads as row 25 and scrolls only when acted on.
  Page bottom = NumberedPage();
  bottom.Locate(25, 1);
  bottom.PutText(std::string(80, 'z'));
  EXPECT_EQ(bottom.CursorRow(), 25);
  EXPECT_EQ(bottom.CursorColumn(), 1);
  EXPECT_EQ(RowText(bottom, 1), "r1");
  bottom.NewRow();
  EXPECT_EQ(RowText(bottom, 1), "r2");
  EXPECT_EQ(RowText(bottom, 24), std::string(80, 'z'));
  EXPECT_EQ(RowText(bottom, 25), "");
  EXPECT_EQ(bottom.CursorRow(), 25);
  EXPECT_EQ(bottom.CursorColumn(), 1);
}

// A row end on row 25, by NewRow, by a control code or by text running past
// column 80, scrolls the page up one row and blanks row 25 in the colours in
// force.
TEST(Page, RowEndOnRow25Scrolls) {
  const struct {
    const char* how;
    std::string text;  // printed at row 25, column 1
    const char* row24;
    const char* row25;
  } cases[] = {
      {"CR", "end\r", "end", ""},
      {"LF", "end\n", "end", ""},
      {"wrap", std::string(80, 'w') + "next", nullptr, "next"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    Page p = NumberedPage();
    p.Locate(25, 1);
    p.fg = 14;
    p.bg = 4;
    p.PutText(c.text);
    EXPECT_EQ(RowText(p, 1), "r2");
    EXPECT_EQ(RowText(p, 23), "r24");
    EXPECT_EQ(RowText(p, 24), c.row24 ? c.row24 : std::string(80, 'w'));
    EXPECT_EQ(RowText(p, 25), c.row25);
    EXPECT_EQ(p.at(23, 1).fg, 15);  // moved rows keep their colours
    for (int col = 1; col <= kColumns; ++col) {
      EXPECT_EQ(p.at(25, col).fg, 14) << col;
      EXPECT_EQ(p.at(25, col).bg, 4) << col;
    }
    EXPECT_EQ(p.scrolls, 1u);
  }
  Page p = NumberedPage();
  p.Locate(25, 5);
  p.NewRow();
  EXPECT_EQ(RowText(p, 24), "r25");
  EXPECT_EQ(p.CursorRow(), 25);
  EXPECT_EQ(p.CursorColumn(), 1);
}

TEST(Page, ControlCodes) {
  const struct {
    const char* name;
    int row, column;  // the cursor before
    uint8_t code;
    int toRow, toColumn;  // the cursor as read after
  } cases[] = {
      {"tab from 1", 5, 1, 9, 5, 9},
      {"tab from 2", 5, 2, 9, 5, 9},
      {"tab from 8", 5, 8, 9, 5, 9},
      {"tab from 9", 5, 9, 9, 5, 17},
      {"tab from 20", 5, 20, 9, 5, 25},
      {"tab from 72", 5, 72, 9, 5, 73},
      {"tab from 73", 5, 73, 9, 6, 1},
      {"tab from 80", 5, 80, 9, 6, 1},
      {"LF", 5, 40, 10, 6, 1},
      {"CR", 5, 40, 13, 6, 1},
      {"home", 5, 40, 11, 1, 1},
      {"right", 5, 40, 28, 5, 41},
      {"left", 5, 40, 29, 5, 39},
      {"up", 5, 40, 30, 4, 40},
      {"down", 5, 40, 31, 6, 40},
      {"left at column 1", 5, 1, 29, 5, 1},
      {"up at row 1", 1, 40, 30, 1, 40},
      {"down at row 25", 25, 40, 31, 25, 40},
      {"bell", 5, 40, 7, 5, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Page p = NumberedPage();
    p.Locate(c.row, c.column);
    p.PutChar(c.code);
    EXPECT_EQ(p.CursorRow(), c.toRow);
    EXPECT_EQ(p.CursorColumn(), c.toColumn);
    EXPECT_EQ(RowText(p, 1), "r1");  // nothing scrolled or cleared
    EXPECT_EQ(RowText(p, 6), "r6");  // a row end clears nothing
    if (c.code != 9) {
      for (int r = 1; r <= kRows; ++r) EXPECT_EQ(RowText(p, r), "r" + std::to_string(r));
    }
  }
}

TEST(Page, TabWritesBlanksAndClearBlanksAllInTheColoursInForce) {
  Page p;
  p.fg = 14;
  p.bg = 4;
  p.Locate(2, 1);
  p.PutText("ab\tc");
  EXPECT_EQ(RowText(p, 2), "ab      c");
  for (int col = 1; col <= 9; ++col) EXPECT_EQ(p.at(2, col).bg, 4) << col;
  EXPECT_EQ(p.at(2, 10).bg, 0);

  Page q = NumberedPage();
  q.fg = 10;
  q.bg = 1;
  q.Locate(12, 30);
  q.PutChar(12);
  EXPECT_EQ(q.CursorRow(), 1);
  EXPECT_EQ(q.CursorColumn(), 1);
  for (int r = 1; r <= kRows; ++r) {
    for (int col = 1; col <= kColumns; ++col) ASSERT_EQ(q.at(r, col), (Cell{' ', 10, 1})) << r << "," << col;
  }
  Page cleared = NumberedPage();
  cleared.fg = 10;
  cleared.bg = 1;
  cleared.Locate(12, 30);
  cleared.Clear();
  EXPECT_EQ(cleared.cells, q.cells);
  EXPECT_EQ(cleared.CursorRow(), 1);
  EXPECT_EQ(cleared.CursorColumn(), 1);
}

// Blanks overwrite what stands there, are exempt from the fit rule and go
// on over the next row like text.
TEST(Page, BlanksWrapLikeText) {
  const struct {
    int row, column, count;
    int toRow, toColumn;
    int scrolls;
  } cases[] = {
      {3, 1, 0, 3, 1, 0},
      {3, 1, 10, 3, 11, 0},
      {3, 75, 6, 4, 1, 0},    // fills to column 80: pending
      {3, 75, 10, 4, 5, 0},   // not moved to the next row first
      {3, 1, 200, 5, 41, 0},
      {25, 78, 5, 25, 3, 1},  // wraps past row 25: scrolls
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column) + " x" + std::to_string(c.count));
    Page p;
    for (int r = 1; r <= kRows; ++r) {
      p.Locate(r, 1);
      p.PutText(std::string(80, '#'));
    }
    p.Locate(c.row, c.column);
    p.Blanks(c.count);
    EXPECT_EQ(p.CursorRow(), c.toRow);
    EXPECT_EQ(p.CursorColumn(), c.toColumn);
    EXPECT_EQ(p.scrolls, static_cast<uint64_t>(c.scrolls));
    if (c.count > 0 && c.scrolls == 0) {
      EXPECT_EQ(p.at(c.row, c.column).ch, ' ');
      if (c.column > 1) {
        EXPECT_EQ(p.at(c.row, c.column - 1).ch, '#');
      }
    }
  }
}

TEST(Page, ToColumn) {
  const struct {
    const char* name;
    int column;     // cursor column on row 4 (81: pending row end)
    int target;
    int toRow, toColumn;
  } cases[] = {
      {"forward", 5, 20, 4, 20},
      {"same column", 20, 20, 4, 20},
      {"beyond: row ends first", 30, 20, 5, 20},
      {"beyond to 1", 30, 1, 5, 1},
      {"to 80", 1, 80, 4, 80},
      {"pending", 81, 10, 5, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Page p;
    p.Locate(4, 1);
    p.PutText(std::string(80, '#'));
    p.Locate(5, 1);
    p.PutText(std::string(80, '#'));
    if (c.column > kColumns) {
      p.Locate(4, 1);
      p.PutText(std::string(80, '#'));
    } else {
      p.Locate(4, c.column);
    }
    p.ToColumn(c.target);
    EXPECT_EQ(p.CursorRow(), c.toRow);
    EXPECT_EQ(p.CursorColumn(), c.toColumn);
    // The cells passed over are blanked; the cell reached is not.
    const int from = c.toRow == 4 ? c.column : 1;
    for (int col = from; col < c.toColumn; ++col) EXPECT_EQ(p.at(c.toRow, col).ch, ' ') << col;
    EXPECT_EQ(p.at(c.toRow, c.toColumn).ch, '#');
    if (c.toRow == 5 && c.column <= kColumns) {
      EXPECT_EQ(p.at(4, c.column).ch, '#');
    }
  }
}

TEST(Page, DefaultPaletteAndEgaColours) {
  const Page p;
  const struct {
    int entry;
    uint32_t rgb;
  } palette[] = {
      {0, 0x000000}, {1, 0x0000AA}, {2, 0x00AA00}, {4, 0xAA0000}, {6, 0xAA5500}, {7, 0xAAAAAA},
      {8, 0x555555}, {10, 0x55FF55}, {12, 0xFF5555}, {14, 0xFFFF55}, {15, 0xFFFFFF},
  };
  for (const auto& e : palette) EXPECT_EQ(p.palette[e.entry], e.rgb) << e.entry;
  const struct {
    int index;
    uint32_t rgb;
  } ega[] = {
      {0, 0x000000}, {1, 0x0000AA}, {2, 0x00AA00}, {4, 0xAA0000}, {8, 0x000055},
      {20, 0xAA5500}, {56, 0x555555}, {58, 0x55FF55}, {62, 0xFFFF55}, {63, 0xFFFFFF},
  };
  for (const auto& e : ega) EXPECT_EQ(EgaColour(e.index), e.rgb) << e.index;
  for (int i = 0; i < 16; ++i) EXPECT_EQ(p.palette[i], EgaColour(kDefaultPaletteEga[i])) << i;
}

}  // namespace
}  // namespace dai
