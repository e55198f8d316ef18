// Checks a screenshot of the converter's window (an X window dump, as xwd
// writes it) against the picture of the page the converter shows after the
// given keys, drawn headless with the window's own renderer.
//
//   window_check <shot.xwd> [key ...]
//
// Each key is UTF-8 text typed one character a key, as the window would queue
// it. Exits 0 when every pixel matches the picture in one of the two blink
// phases, 1 with the differing cells listed otherwise, 2 on a bad dump.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "app/run_frame.h"
#include "app/state.h"
#include "window/glyph_render.h"

namespace {

// Pixels run row by row from the top left: (x, y) is at y * width + x.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBB
};

// Reads four bytes, most significant first, so 00 00 01 02 gives 258. The caller must ensure that
// at + 3 is inside the data. The casts to uint8_t keep bytes from 0x80 up from being sign-extended
// into the higher bits.
uint32_t Be32(const std::string& data, size_t at) {
  return (uint32_t{static_cast<uint8_t>(data[at])} << 24) | (uint32_t{static_cast<uint8_t>(data[at + 1])} << 16) |
         (uint32_t{static_cast<uint8_t>(data[at + 2])} << 8) | uint32_t{static_cast<uint8_t>(data[at + 3])};
}

// The 8-bit value of the channel that `mask` selects.
uint32_t Channel(uint32_t pixel, uint32_t mask) {
  // Without this return an empty mask would give the loop below no set bit to stop at.
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  const uint32_t max = mask >> shift;
  // Scales the channel's own range to 0-255: mask 0x7C00 gives shift 10 and max 31, so 31 becomes
  // 255 and 16 becomes 131. An 8-bit channel keeps its value.
  return ((pixel & mask) >> shift) * 255 / max;
}

bool ReadXwd(const char* path, Picture& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // 100 bytes hold 25 header fields, which covers the highest index read below, 19. A file that
  // cannot be opened gives empty data and is refused here as well.
  if (data.size() < 100) {
    error = "too short for a window dump";
    return false;
  }
  auto field = [&](int i) { return Be32(data, static_cast<size_t>(i) * 4); };
  const uint32_t headerSize = field(0), version = field(1), format = field(2);
  const uint32_t width = field(4), height = field(5), byteOrder = field(7);
  const uint32_t bitsPerPixel = field(11), bytesPerLine = field(12);
  const uint32_t red = field(14), green = field(15), blue = field(16), colours = field(19);
  if (version != 7 || format != 2 || (bitsPerPixel != 24 && bitsPerPixel != 32)) {
    error = "not a true-colour window dump of 24 or 32 bits a pixel";
    return false;
  }
  // The pixels follow the header and the colour map, whose entries take 12 bytes each.
  const size_t start = headerSize + static_cast<size_t>(colours) * 12;
  const size_t bytes = bitsPerPixel / 8;
  if (width > 10000 || height > 10000 || data.size() < start + static_cast<size_t>(bytesPerLine) * height) {
    error = "truncated window dump";
    return false;
  }
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.pixels.resize(static_cast<size_t>(width) * height);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      // Lines are bytesPerLine apart rather than width * bytes, because a line may end in padding.
      const size_t at = start + static_cast<size_t>(y) * bytesPerLine + x * bytes;
      uint32_t pixel = 0;
      for (size_t k = 0; k < bytes; ++k) {
        const uint32_t b = static_cast<uint8_t>(data[at + k]);
        // Order 0 puts the least significant byte first: at 24 bits, 33 22 11 gives 0x112233, and
        // so does 11 22 33 in the other order.
        pixel |= byteOrder == 0 ? b << (8 * k) : b << (8 * (bytes - 1 - k));
      }
      out.pixels[static_cast<size_t>(y) * width + x] =
          (Channel(pixel, red) << 16) | (Channel(pixel, green) << 8) | Channel(pixel, blue);
    }
  }
  return true;
}

// Plays the keys, from argv[2] on, into a converter on its own thread and returns the page it then
// shows. Waiting after each key lets the converter handle it before the next one is queued.
dai::Page ExpectedPage(int argc, char** argv) {
  dai::Console console;
  dai::FileTable files;
  dai::State state(console, files);
  std::thread converter([&state] { dai::RunConverter(state); });
  console.WaitIdle();
  for (int i = 2; i < argc; ++i) {
    for (char b : dai::Utf8ToCp437(argv[i])) {
      while (!console.PushKey(dai::Bytes(1, b))) std::this_thread::yield();
      console.WaitIdle();
    }
  }
  // The page is copied while the converter is still at its key wait; Abort then ends that wait so
  // that join can return.
  dai::Page page = console.Snapshot();
  console.Abort();
  converter.join();
  return page;
}

// The cells whose pixels differ, as "row,column" (1-based).
std::vector<std::string> DifferingCells(const Picture& shot, const std::vector<uint32_t>& expected) {
  std::vector<std::string> cells;
  for (int r = 0; r < dai::kRows; ++r) {
    for (int c = 0; c < dai::kColumns; ++c) {
      bool same = true;
      // Both loops stop at the first different pixel, which is enough to list the cell.
      for (int y = 0; same && y < dai::kCellHeight; ++y) {
        for (int x = 0; same && x < dai::kCellWidth; ++x) {
          // One index serves both pictures, so the shot must have the renderer's dimensions; main
          // checks this before calling.
          const size_t i = static_cast<size_t>(r * dai::kCellHeight + y) * dai::kPictureWidth + c * dai::kCellWidth + x;
          same = shot.pixels[i] == expected[i];
        }
      }
      if (!same) cells.push_back(std::to_string(r + 1) + "," + std::to_string(c + 1));
    }
  }
  return cells;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: window_check <shot.xwd> [key ...]\n");
    return 2;
  }
  Picture shot;
  std::string error;
  if (!ReadXwd(argv[1], shot, error)) {
    std::fprintf(stderr, "window_check: %s: %s\n", argv[1], error.c_str());
    return 2;
  }
  // A wrong size is a mismatch, not a bad dump, hence exit code 1 rather than 2.
  if (shot.width != dai::kPictureWidth || shot.height != dai::kPictureHeight) {
    std::fprintf(stderr, "window_check: the window is %dx%d, not %dx%d\n", shot.width, shot.height,
                 dai::kPictureWidth, dai::kPictureHeight);
    return 1;
  }
  const dai::Page page = ExpectedPage(argc, argv);
  std::vector<std::string> best;
  // The shot may show either blink phase, so a match with one of them is enough. If both differ,
  // the shorter list is reported, since the other may also hold cells that differ only by
  // blinking.
  for (bool blinkOn : {true, false}) {
    const std::vector<std::string> cells = DifferingCells(shot, dai::RenderPage(page, blinkOn));
    if (cells.empty()) return 0;
    if (best.empty() || cells.size() < best.size()) best = cells;
  }
  std::fprintf(stderr, "window_check: %zu cells differ from the page:", best.size());
  for (size_t i = 0; i < best.size() && i < 20; ++i) std::fprintf(stderr, " %s", best[i].c_str());
  std::fprintf(stderr, "%s\n", best.size() > 20 ? " ..." : "");
  return 1;
}
