#include "window/glyph_render.h"

#include <gtest/gtest.h>

namespace dai {
namespace {

constexpr uint32_t kGreen = 0x00AA00, kRed = 0xAA0000, kYellow = 0xFFFF55, kWhite = 0xFFFFFF, kBlack = 0;

uint32_t Pixel(const std::vector<uint32_t>& picture, int x, int y) {
  return picture[static_cast<size_t>(y) * kPictureWidth + x];
}

// The page as the converter sets it up: palette entry 0 green, cleared in
// 15 on 2.
Page ConverterPage() {
  Page page;
  page.palette[0] = EgaColour(2);
  page.fg = 15;
  page.bg = 2;
  page.Clear();
  return page;
}

// Pixels of one cell as rows of '#' (foreground) and '.' (background).
std::string CellPicture(const std::vector<uint32_t>& picture, int r, int c, uint32_t fg) {
  std::string out;
  for (int y = 0; y < kCellHeight; ++y) {
    for (int x = 0; x < kCellWidth; ++x) {
      out += Pixel(picture, (c - 1) * kCellWidth + x, (r - 1) * kCellHeight + y) == fg ? '#' : '.';
    }
    out += '\n';
  }
  return out;
}

std::string Repeat(int n, const std::string& row) {
  std::string out;
  for (int i = 0; i < n; ++i) out += row;
  return out;
}

std::string GlyphPicture(const Glyph& g) {
  std::string out;
  for (uint8_t bits : g) {
    for (int x = 0; x < 8; ++x) out += (bits & (0x80 >> x)) ? '#' : '.';
    out += '\n';
  }
  return out;
}

TEST(GlyphRender, BackgroundOfColourZeroIsThePagePaletteEntry) {
  Page page;
  page.Clear();  // the default 7 on 0
  page.at(3, 3).bg = 0;
  EXPECT_EQ(Pixel(RenderPage(page, true), 16, 32), kBlack);
  page.palette[0] = EgaColour(2);  // as the converter sets it
  const auto picture = RenderPage(page, true);
  EXPECT_EQ(Pixel(picture, 16, 32), kGreen);
  EXPECT_EQ(Pixel(picture, 0, 0), kGreen);
  EXPECT_EQ(Pixel(picture, kPictureWidth - 1, kPictureHeight - 1), kGreen);
}

TEST(GlyphRender, BlankPageIsAllBackground) {
  const auto picture = RenderPage(ConverterPage(), true);
  ASSERT_EQ(picture.size(), size_t{640} * 400);
  for (uint32_t p : picture) ASSERT_EQ(p, kGreen);
}

TEST(GlyphRender, BlockGlyphsShowBitOrderAndRowOrder) {
  // The half blocks of code page 437 fix which bit is the left pixel and
  // which row is the top one.
  struct Case {
    uint8_t byte;
    uint8_t top, bottom;  // expected bits of rows 0-7 and 8-15
  };
  for (const Case& k : {Case{0xDB, 0xFF, 0xFF}, Case{0xDC, 0x00, 0xFF}, Case{0xDF, 0xFF, 0x00},
                        Case{0xDD, 0xF0, 0xF0}, Case{0xDE, 0x0F, 0x0F}, Case{0x00, 0x00, 0x00},
                        Case{0x20, 0x00, 0x00}, Case{0xFF, 0x00, 0x00}}) {
    Glyph expected{};
    for (int y = 0; y < 16; ++y) expected[y] = y < 8 ? k.top : k.bottom;
    EXPECT_EQ(kCp437Glyphs[k.byte], expected) << "byte " << int{k.byte};
  }
}

TEST(GlyphRender, ControlBytesShowTheirPictures) {
  // 0x01-0x1F and 0x7F are drawn (smileys, arrows, the house), not blank.
  const Glyph blank{};
  for (int b : {0x01, 0x02, 0x07, 0x0A, 0x0D, 0x10, 0x18, 0x1B, 0x1F, 0x7F}) {
    EXPECT_NE(kCp437Glyphs[b], blank) << "byte " << b;
  }
  EXPECT_NE(kCp437Glyphs[0x01], kCp437Glyphs[0x02]);
  EXPECT_NE(kCp437Glyphs[0x82], kCp437Glyphs['e']);  // é is not e
}

TEST(GlyphRender, CellInYellowOnRedAtItsPlace) {
  Page page = ConverterPage();
  page.at(10, 37) = Cell{0xDD, 14, 4};  // left half block
  page.at(1, 1) = Cell{'A', 14, 4};
  page.at(25, 80) = Cell{0xDB, 14, 4};
  const auto picture = RenderPage(page, true);
  // Cell (10, 37) spans x 288-295, y 144-159.
  for (int y = 143; y <= 160; ++y) {
    for (int x = 287; x <= 296; ++x) {
      const bool inside = y >= 144 && y <= 159 && x >= 288 && x <= 295;
      const uint32_t want = !inside ? kGreen : (x < 292 ? kYellow : kRed);
      ASSERT_EQ(Pixel(picture, x, y), want) << x << "," << y;
    }
  }
  EXPECT_EQ(CellPicture(picture, 1, 1, kYellow), GlyphPicture(kCp437Glyphs['A']));
  EXPECT_EQ(CellPicture(picture, 25, 80, kYellow), GlyphPicture(kCp437Glyphs[0xDB]));
}

TEST(GlyphRender, BlinkingForegroundShowsInOnePhaseOnly) {
  Page page = ConverterPage();
  page.at(5, 5) = Cell{0xDB, 16 + 14, 4};  // blinking yellow on red
  page.at(5, 6) = Cell{0xDB, 15, 2};
  const auto on = RenderPage(page, true);
  const auto off = RenderPage(page, false);
  EXPECT_EQ(Pixel(on, 32, 64), kYellow);
  EXPECT_EQ(Pixel(off, 32, 64), kRed);
  EXPECT_EQ(Pixel(on, 40, 64), kWhite);  // steady text stays in both phases
  EXPECT_EQ(Pixel(off, 40, 64), kWhite);
}

TEST(GlyphRender, CursorUnderlinesTheCellWhereTheLineInputWaits) {
  struct Case {
    int row, column;     // as stored
    int cellR, cellC;    // where the cursor shows
  };
  for (const Case& k : {Case{10, 22, 10, 22}, Case{10, 81, 11, 1}, Case{25, 81, 25, 1}}) {
    Page page = ConverterPage();
    page.Locate(k.row, k.column);
    page.cursorShown = true;
    const std::string underline = Repeat(13, "........\n") + Repeat(2, "########\n") + "........\n";
    EXPECT_EQ(CellPicture(RenderPage(page, true), k.cellR, k.cellC, kWhite), underline) << k.row << "," << k.column;
    EXPECT_EQ(CellPicture(RenderPage(page, false), k.cellR, k.cellC, kWhite), Repeat(16, "........\n"))
        << "hidden in the off phase";
    page.cursorShown = false;
    for (uint32_t p : RenderPage(page, true)) ASSERT_EQ(p, kGreen);
  }
}

TEST(GlyphRender, PageBlinksWhileTheCursorShowsOrACellBlinks) {
  Page page = ConverterPage();
  EXPECT_FALSE(PageBlinks(page));
  page.cursorShown = true;
  EXPECT_TRUE(PageBlinks(page));
  page.cursorShown = false;
  page.at(25, 80).fg = 16;
  EXPECT_TRUE(PageBlinks(page));
}

}  // namespace
}  // namespace dai
