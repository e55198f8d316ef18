#include "terminal/colour_map.h"

#include <gtest/gtest.h>

#include <utility>

#include "console/page.h"

namespace dai {
namespace {

TEST(ColourMap, BlinkingForegroundsShowTheirBaseColour) {
  Page page;
  page.palette[0] = 0x00AA00;
  for (int fg = 0; fg < 16; ++fg) {
    EXPECT_EQ(AttributeRgb(page.palette, fg + 16), AttributeRgb(page.palette, fg)) << fg;
    EXPECT_FALSE(Blinks(fg));
    EXPECT_TRUE(Blinks(fg + 16));
  }
  EXPECT_EQ(AttributeRgb(page.palette, 0), 0x00AA00u);
  EXPECT_EQ(AttributeRgb(page.palette, 16), 0x00AA00u);
}

TEST(ColourMap, ColoursOfTheXterm256Palette) {
  const struct {
    int index;
    uint32_t rgb;
  } cases[] = {
      {16, 0x000000}, {21, 0x0000FF}, {34, 0x00AF00}, {124, 0xAF0000}, {196, 0xFF0000},
      {231, 0xFFFFFF}, {232, 0x080808}, {244, 0x808080}, {255, 0xEEEEEE},
  };
  for (const auto& c : cases) EXPECT_EQ(TerminalColourRgb(c.index), c.rgb) << c.index;
}

TEST(ColourMap, DefaultPaletteOnTerminalsOf256And16And8Colours) {
  // Attribute i of the default text palette, with entry 0 green as the
  // converter sets it; the nearest colour on terminals of 256, 16 and 8.
  const struct {
    int attribute;
    int of256, of16, of8;
  } cases[] = {
      {0, 34, 2, 2},       // 00AA00
      {1, 19, 4, 4},       // 0000AA blue: the terminal's 4
      {2, 34, 2, 2},       // 00AA00
      {3, 37, 6, 6},       // 00AAAA cyan
      {4, 124, 1, 1},      // AA0000 red: the terminal's 1
      {5, 127, 5, 5},      // AA00AA
      {6, 130, 3, 3},      // AA5500 brown
      {7, 248, 7, 7},      // AAAAAA: the grey ramp is closer than the cube
      {8, 240, 8, 0},      // 555555 dark grey: black on 8 colours, not brown
      {9, 63, 12, 4},      // 5555FF
      {10, 83, 10, 2},     // 55FF55
      {11, 87, 14, 6},     // 55FFFF
      {12, 203, 9, 1},     // FF5555: red, not brown
      {13, 207, 13, 5},    // FF55FF
      {14, 227, 11, 3},    // FFFF55 yellow
      {15, 231, 15, 7},    // FFFFFF
  };
  Page page;
  page.palette[0] = 0x00AA00;
  for (const auto& c : cases) {
    const uint32_t rgb = AttributeRgb(page.palette, c.attribute);
    EXPECT_EQ(NearestColour(rgb, 256), c.of256) << c.attribute;
    EXPECT_EQ(NearestColour(rgb, 16), c.of16) << c.attribute;
    EXPECT_EQ(NearestColour(rgb, 8), c.of8) << c.attribute;
    // The sixteen basic colours hold the default palette exactly.
    EXPECT_EQ(TerminalColourRgb(c.of16), rgb) << c.attribute;
  }
}

TEST(ColourMap, BrightForegroundsAreTheirDarkTwinInBoldOnEightColours) {
  // Attribute i of the default text palette (entry 0 green) as a foreground
  // on a terminal of 8 colours. Terminals of 16 colours and more keep the
  // nearest colour, never bold.
  const struct {
    int attribute;
    TerminalForeground of8;
  } cases[] = {
      {0, {2, false}},  {1, {4, false}},  {2, {2, false}},  {3, {6, false}},
      {4, {1, false}},  {5, {5, false}},  {6, {3, false}},  {7, {7, false}},
      {8, {0, true}},   {9, {4, true}},   {10, {2, true}},  {11, {6, true}},
      {12, {1, true}},  {13, {5, true}},  {14, {3, true}},  {15, {7, true}},
  };
  Page page;
  page.palette[0] = 0x00AA00;
  for (const auto& c : cases) {
    const uint32_t rgb = AttributeRgb(page.palette, c.attribute);
    EXPECT_EQ(NearestForeground(rgb, 8), c.of8) << c.attribute;
    for (int colours : {16, 88, 256}) {
      EXPECT_EQ(NearestForeground(rgb, colours), (TerminalForeground{NearestColour(rgb, colours), false}))
          << c.attribute << " on " << colours;
    }
  }
  // The converter's pairs (normal text, name fields, prompts, the title's
  // grey lines) never show their text in the background's own colour.
  for (const auto& [fg, bg] : {std::pair{15, 2}, {14, 4}, {10, 2}, {8, 2}}) {
    const TerminalForeground shown = NearestForeground(AttributeRgb(page.palette, fg), 8);
    EXPECT_TRUE(shown.bold || shown.colour != NearestColour(AttributeRgb(page.palette, bg), 8)) << fg << " on " << bg;
  }
}

TEST(ColourMap, NearestIsNeverOutsideTheTerminalsColours) {
  for (uint32_t rgb : {0x000000u, 0x123456u, 0x808080u, 0xFEDCBAu, 0xFFFFFFu, 0x0000FFu}) {
    for (int colours : {8, 16, 88, 256, 0x1000000}) {
      const int i = NearestColour(rgb, colours);
      if (colours >= 256) {
        EXPECT_GE(i, 16);
        EXPECT_LE(i, 255);
      } else {
        EXPECT_GE(i, 0);
        EXPECT_LT(i, colours < 16 ? 8 : 16);
      }
    }
  }
  // Greys go to the grey ramp where it is closer than the cube.
  EXPECT_EQ(NearestColour(0x767676, 256), 243);
  EXPECT_EQ(NearestColour(0xFEFEFE, 256), 231);
}

}  // namespace
}  // namespace dai
