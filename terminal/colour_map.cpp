#include "terminal/colour_map.h"

#include <cstddef>
#include <limits>

namespace dai {

namespace {

// The sixteen basic colours with the values of the PC's text palette, so that
// a page in the default palette keeps its exact colours on a 16-colour
// terminal. The terminal orders them red = 1, blue = 4; the PC the other way.
constexpr std::array<uint32_t, 16> kBasicColours = {
    0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA, 0x00AAAA, 0xAAAAAA,
    0x555555, 0xFF5555, 0x55FF55, 0xFFFF55, 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF,
};

constexpr std::array<int, 6> kCubeLevels = {0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};

int Channel(uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); }

long Distance(uint32_t a, uint32_t b) {
  long sum = 0;
  for (int shift : {16, 8, 0}) {
    const long d = Channel(a, shift) - Channel(b, shift);
    sum += d * d;
  }
  return sum;
}

}  // namespace

uint32_t AttributeRgb(const std::array<uint32_t, 16>& palette, int attribute) {
  return palette[static_cast<std::size_t>(attribute & 15)];
}

uint32_t TerminalColourRgb(int index) {
  if (index < 16) return kBasicColours[static_cast<std::size_t>(index)];
  if (index < 232) {
    const int i = index - 16;
    return (static_cast<uint32_t>(kCubeLevels[i / 36]) << 16) |
           (static_cast<uint32_t>(kCubeLevels[(i / 6) % 6]) << 8) | static_cast<uint32_t>(kCubeLevels[i % 6]);
  }
  const auto grey = static_cast<uint32_t>(8 + 10 * (index - 232));
  return (grey << 16) | (grey << 8) | grey;
}

namespace {

// The nearest of the terminal's colours first to last.
int Nearest(uint32_t rgb, int first, int last) {
  int best = first;
  long bestDistance = std::numeric_limits<long>::max();
  for (int i = first; i <= last; ++i) {
    const long d = Distance(rgb, TerminalColourRgb(i));
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace

int NearestColour(uint32_t rgb, int colours) {
  if (colours >= 256) return Nearest(rgb, 16, 255);
  const int best = Nearest(rgb, 0, 15);
  return colours < 16 ? best & 7 : best;
}

TerminalForeground NearestForeground(uint32_t rgb, int colours) {
  if (colours >= 16) return {NearestColour(rgb, colours), false};
  const int best = Nearest(rgb, 0, 15);
  return {best & 7, best >= 8};
}

}  // namespace dai
