// Reading fonts in the .hex format (one glyph a line: the code point in hex,
// ":", then 32 hex digits for a glyph of 8 by 16 or 64 for 16 by 16). Used by
// the build-time tool that makes the window's glyph table.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace dai {

struct HexGlyph {
  char32_t code = 0;
  // Sixteen rows from the top, bit 7 the leftmost pixel. A 16-column glyph is
  // folded to 8 columns, each pair of columns joined, so that its strokes keep
  // their place in the cell.
  std::array<uint8_t, 16> rows{};
};

// One line of the font; nothing for a line that holds no glyph of 8 or 16
// columns by 16 rows.
std::optional<HexGlyph> ParseHexGlyph(std::string_view line);

}  // namespace dai
