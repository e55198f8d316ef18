// The colours of the page as a terminal can show them: the 0xRRGGBB of an
// attribute, and the nearest colour of a terminal that offers only N colours.
// Pure, so that the tests can check it without a terminal.
#pragma once

#include <array>
#include <cstdint>

namespace dai {

// The colour of foreground attribute 0-31 or background attribute 0-15 under
// `palette`; foregrounds 16-31 are 0-15 blinking.
uint32_t AttributeRgb(const std::array<uint32_t, 16>& palette, int attribute);
inline bool Blinks(int foreground) { return foreground >= 16; }

// The colour a terminal shows for its colour `index`, as the common palettes
// define it: 0-15 the sixteen basic colours in the terminal's order (black,
// red, green, yellow, blue, magenta, cyan, white, then the bright ones),
// 16-231 the 6x6x6 cube and 232-255 the grey ramp of the 256-colour palette.
uint32_t TerminalColourRgb(int index);

// The index of the colour nearest to `rgb` among the colours of a terminal
// that offers `colours` of them. With 256 or more, only the cube and the grey
// ramp are used: their values are fixed, whereas colours 0-15 follow the
// user's theme. With 16 to 255, the sixteen basic colours. Below 16, the
// nearest of the sixteen in its normal intensity: on such a terminal colours
// 0-7 stand for their bright forms as well, so dark grey is black there and
// light red is red, not whichever dark colour lies closest.
int NearestColour(uint32_t rgb, int colours);

// How a terminal that offers `colours` of them shows a foreground of colour
// `rgb`: the index of its colour, and whether it is drawn bold. Below 16
// colours, a foreground nearest to one of the bright colours 8-15 is its
// dark twin drawn bold, as such terminals draw bright text: bright green on
// green would otherwise be green on green. With 16 or more, NearestColour.
struct TerminalForeground {
  int colour = 0;
  bool bold = false;
  bool operator==(const TerminalForeground&) const = default;
};
TerminalForeground NearestForeground(uint32_t rgb, int colours);

}  // namespace dai
