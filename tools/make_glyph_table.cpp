// Build-time tool: turns an 8x16 font in the .hex format into the 256-glyph
// table of code page 437 that the window draws with.
//
//   make_glyph_table <font.hex> <output.cpp>
//
// Byte 0x00 stays blank; every other byte takes the glyph of its Unicode
// character, the pictures of 0x01-0x1F and 0x7F included. A byte whose
// character the font lacks stops the build.
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>

#include "console/cp437.h"
#include "window/hex_font.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_glyph_table <font.hex> <output.cpp>\n";
    return 2;
  }
  const std::set<char32_t> wanted(dai::kCp437ToUnicode.begin() + 1, dai::kCp437ToUnicode.end());
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "make_glyph_table: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::map<char32_t, std::array<uint8_t, 16>> found;
  for (std::string line; std::getline(in, line);) {
    const auto glyph = dai::ParseHexGlyph(line);
    if (glyph && wanted.contains(glyph->code)) found[glyph->code] = glyph->rows;
  }

  std::array<std::array<uint8_t, 16>, 256> table{};
  bool complete = true;
  for (int b = 1; b < 256; ++b) {
    const char32_t c = dai::kCp437ToUnicode[b];
    const auto it = found.find(c);
    if (it == found.end()) {
      std::fprintf(stderr, "make_glyph_table: %s has no glyph for U+%04X (byte %02X)\n", argv[1],
                   static_cast<unsigned>(c), b);
      complete = false;
      continue;
    }
    table[b] = it->second;
  }
  if (!complete) return 1;

  std::ofstream out(argv[2], std::ios::trunc);
  out << "// Generated at build time by make_glyph_table from " << argv[1] << "; do not edit.\n"
      << "#include \"window/glyph_render.h\"\n\n"
      << "namespace dai {\n\n"
      << "const std::array<Glyph, 256> kCp437Glyphs = {{\n";
  for (int b = 0; b < 256; ++b) {
    char buf[16];
    out << "    {{";
    for (int row = 0; row < 16; ++row) {
      std::snprintf(buf, sizeof buf, "0x%02X%s", table[b][row], row < 15 ? ", " : "");
      out << buf;
    }
    std::snprintf(buf, sizeof buf, "}},  // %02X\n", b);
    out << buf;
  }
  out << "}};\n\n}  // namespace dai\n";
  out.close();
  if (!out) {
    std::cerr << "make_glyph_table: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
