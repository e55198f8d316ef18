// The checks behind the fuzz targets, one per conversion: each builds a
// source file and an image from the bytes it is given, runs the whole
// converter headless with scripted keys (title, menus, the two names, then
// one answer key for every further wait) and returns what went wrong, empty
// when nothing did. Header-only, so that the regression tests of the g++
// build replay a finding through the very same check.
//
// What every check holds to: the run ends on the closing screen, never on the
// anomaly screen; the source is never written; the image is never shortened
// and changes only inside the region the conversion writes; a conversion that
// refuses its input writes nothing. Where the expected bytes can be worked out
// from the input alone, the result is compared with them byte for byte.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/state.h"
#include "tests/autopilot.h"
#include "tests/temp_folder.h"

namespace dai::fuzz {

inline constexpr int32_t kRamOffset = 0x14175;
inline constexpr int32_t kLastAddress = 0xFFFF;
// The memory image and a little of the saved state after it.
inline constexpr size_t kImageSize = 0x24175 + 64;
inline constexpr int32_t kLongest = 32767;

// ---------------------------------------------------------------------------
// One folder per process, where the converter opens its names.

inline test::TempFolder& Scratch() {
  static test::TempFolder folder;
  return folder;
}

// What a file of that folder holds; nothing when it does not exist.
inline std::optional<std::string> ScratchFile(const std::string& name) {
  if (!Scratch().Exists(name)) return std::nullopt;
  return Scratch().Read(name);
}

// ---------------------------------------------------------------------------
// Input bytes and images.

// The byte at 1-based position p of a file, 0 past its end (as GetByte).
inline int At(const std::string& file, int64_t p) {
  return p >= 1 && p <= static_cast<int64_t>(file.size()) ? static_cast<uint8_t>(file[p - 1]) : 0;
}

// `unit` repeated up to n bytes: reaches the size limits from small inputs.
inline std::string Tile(const std::string& unit, size_t n) {
  std::string out;
  out.reserve(n);
  while (out.size() < n) out += unit.empty() ? std::string("A\r\n") : unit;
  out.resize(n);
  return out;
}

// Bytes of a repeating pattern, none of them 0, so that every written 0 shows.
inline std::string PatternImage(size_t size = kImageSize) {
  static const std::string full = [] {
    std::string image(kImageSize, '\0');
    for (size_t i = 0; i < kImageSize; ++i) image[i] = static_cast<char>(1 + (i * 37 + i / 251) % 255);
    return image;
  }();
  if (size <= full.size()) return full.substr(0, size);
  std::string image(size, '\0');
  for (size_t i = 0; i < size; ++i) image[i] = static_cast<char>(1 + (i * 37 + i / 251) % 255);
  return image;
}

// The byte of DAI address a in an image (a past FFFF lies in the saved
// state's own data), 0 past the end of the file.
inline int Peek(const std::string& image, int64_t a) { return At(image, kRamOffset + a + 1); }
inline int Peek16(const std::string& image, int64_t a) { return Peek(image, a) | Peek(image, a + 1) << 8; }

// Sets the byte at file offset o, lengthening the file with zeros as a write
// past its end does.
inline void SetOffset(std::string& image, size_t o, int byte) {
  if (o >= image.size()) image.resize(o + 1, '\0');
  image[o] = static_cast<char>(byte);
}

// A run of single-byte writes from DAI address a on: each byte, and one 0
// after the last, except after DAI FFFF, whose next byte belongs to the saved
// state and is never written (an image that ends at FFFF stays that long).
inline void PutRun(std::string& image, int64_t a, const std::string& bytes) {
  if (bytes.empty()) return;
  for (size_t i = 0; i < bytes.size(); ++i) SetOffset(image, kRamOffset + a + i, static_cast<uint8_t>(bytes[i]));
  const int64_t after = a + static_cast<int64_t>(bytes.size());
  if (after - 1 != kLastAddress) SetOffset(image, kRamOffset + after, 0);
}

// The same run written with plain 2-byte writes (no exception at FFFF).
inline void PutPlainRun(std::string& image, int64_t a, const std::string& bytes) {
  if (bytes.empty()) return;
  for (size_t i = 0; i < bytes.size(); ++i) SetOffset(image, kRamOffset + a + i, static_cast<uint8_t>(bytes[i]));
  SetOffset(image, kRamOffset + a + bytes.size(), 0);
}

// The bell (7) that a printed character rings is a pause of a quarter of a
// second: in what the conversions print (a listing's bad characters, a
// transfer's name) it becomes 6, so that no run waits for minutes.
inline constexpr char kBell = '\a';
inline void Unbell(std::string& bytes, size_t from = 0, size_t count = std::string::npos) {
  for (size_t i = from; i < bytes.size() && i - from < count; ++i) {
    if (bytes[i] == kBell) bytes[i] = '\x06';
  }
}
// The name of a transfer file: bytes 5 to 4 + L.
inline std::string UnbellName(std::string file) {
  if (file.size() >= 3) Unbell(file, 4, static_cast<uint8_t>(file[2]));
  return file;
}

inline std::string Hex(int64_t v) {
  char text[32];
  std::snprintf(text, sizeof text, "%llX", static_cast<long long>(v));
  return text;
}

// ---------------------------------------------------------------------------
// Findings.

class Findings {
 public:
  void Expect(bool ok, const std::string& what) {
    if (!ok) text_ += what + "\n";
  }
  bool empty() const { return text_.empty(); }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// A DAI address region [first, last] that a conversion may write.
struct Region {
  int64_t first, last;
};

// The image after the run against the one before it: never shorter, and no
// byte changed outside `regions` (file offsets past the old end count as
// changed only when they are not 0 and not in a region).
inline void CheckRegions(Findings& f, const std::string& before, const std::string& after,
                         const std::vector<Region>& regions) {
  f.Expect(after.size() >= before.size(),
           "image shortened from " + std::to_string(before.size()) + " to " + std::to_string(after.size()));
  const size_t n = std::min(before.size(), after.size());
  // The file offsets outside every region, as runs compared at once.
  std::vector<std::pair<size_t, size_t>> outside{{0, n}};
  for (const Region& r : regions) {
    const int64_t lo = std::max<int64_t>(0, kRamOffset + r.first);
    const int64_t hi = std::min<int64_t>(static_cast<int64_t>(n), kRamOffset + r.last + 1);
    if (lo >= hi) continue;
    std::vector<std::pair<size_t, size_t>> cut;
    for (auto [from, to] : outside) {
      if (static_cast<int64_t>(to) <= lo || static_cast<int64_t>(from) >= hi) {
        cut.emplace_back(from, to);
        continue;
      }
      if (static_cast<int64_t>(from) < lo) cut.emplace_back(from, static_cast<size_t>(lo));
      if (static_cast<int64_t>(to) > hi) cut.emplace_back(static_cast<size_t>(hi), to);
    }
    outside = std::move(cut);
  }
  for (auto [from, to] : outside) {
    if (before.compare(from, to - from, after, from, to - from) == 0) continue;
    size_t o = from;
    while (before[o] == after[o]) ++o;
    f.Expect(false, "image byte at offset 0x" + Hex(static_cast<int64_t>(o)) + " (DAI 0x" +
                        Hex(static_cast<int64_t>(o) - kRamOffset) + ") changed outside the written regions");
    return;
  }
}

// The first difference of two files, or empty.
inline std::string FirstDifference(const std::string& expected, const std::string& actual) {
  if (expected == actual) return "";
  const size_t n = std::min(expected.size(), actual.size());
  size_t o = 0;
  while (o < n && expected[o] == actual[o]) ++o;
  std::string out = "lengths " + std::to_string(expected.size()) + "/" + std::to_string(actual.size());
  if (o < n) {
    out += ", first difference at offset 0x" + Hex(static_cast<int64_t>(o)) + " (DAI 0x" +
           Hex(static_cast<int64_t>(o) - kRamOffset) + "): expected " + Hex(static_cast<uint8_t>(expected[o])) +
           ", got " + Hex(static_cast<uint8_t>(actual[o]));
  }
  return out;
}

inline void ExpectBytes(Findings& f, const std::string& what, const std::string& expected,
                        const std::optional<std::string>& actual) {
  if (!actual) {
    f.Expect(false, what + " missing after the run");
    return;
  }
  const std::string d = FirstDifference(expected, *actual);
  f.Expect(d.empty(), what + " not as expected: " + d);
}

// ---------------------------------------------------------------------------
// The run.

struct Run {
  bool finished = false;
  bool anomaly = false;
  bool closingScreen = false;
  std::optional<Page> firstAnswer;  // the page at the conversion's first key wait
};

// Files are written before the run: the source (always, even empty) and the
// destination (unless nullopt). `prepare` may set the state before the run,
// `inspect` reads it afterwards.
inline Run RunConversion(const std::vector<Bytes>& menuKeys, const std::string& source, const std::string& destName,
                         const std::optional<std::string>& destination,
                         const std::function<void(State&)>& prepare = nullptr,
                         const std::function<void(State&)>& inspect = nullptr) {
  test::TempFolder& scratch = Scratch();
  scratch.Write("src.txt", source);
  if (destination) {
    scratch.Write(destName, *destination);
  } else {
    scratch.Remove(destName);
  }
  Console console;
  FileTable files(scratch.fd());
  State s(console, files);
  if (prepare) prepare(s);
  std::vector<Bytes> script{"x"};
  script.insert(script.end(), menuKeys.begin(), menuKeys.end());
  for (const Bytes& name : {Bytes("src.txt"), Bytes(destName)}) {
    const auto keys = test::LineKeys(name);
    script.insert(script.end(), keys.begin(), keys.end());
  }
  Run run;
  run.finished = test::RunScripted(
      s, script, "x",
      [&run](const Page& p) {
        if (!run.firstAnswer) run.firstAnswer = p;
      },
      200000);
  const Page last = console.Snapshot();
  run.anomaly = test::ShowsAnomaly(last);
  run.closingScreen = test::PageRow(last, 1) == Utf8ToCp437(" écran fin");
  if (inspect) inspect(s);
  return run;
}

inline void CheckRunEnded(Findings& f, const Run& run) {
  f.Expect(run.finished, "the run did not end");
  f.Expect(!run.anomaly, "the run ended on the anomaly screen");
  f.Expect(run.closingScreen, "the run did not end on the closing screen");
}

// The image conversions: source and image written, converted, compared.
struct ImageRun {
  Run run;
  std::string before;
  std::optional<std::string> after;
};

inline ImageRun RunImageConversion(Findings& f, const std::vector<Bytes>& menuKeys, const std::string& source,
                                   std::string image, const std::function<void(State&)>& prepare = nullptr,
                                   const std::function<void(State&)>& inspect = nullptr) {
  ImageRun r;
  r.before = std::move(image);
  r.run = RunConversion(menuKeys, source, "img.sta", r.before, prepare, inspect);
  CheckRunEnded(f, r.run);
  ExpectBytes(f, "the source", source, ScratchFile("src.txt"));
  r.after = ScratchFile("img.sta");
  return r;
}

// ---------------------------------------------------------------------------
// Stage 1: a Windows text into a DAI text. Input: a control byte, then the
// text (tiled up to 32760-32775 bytes when the control byte's top bit is set;
// bit 6: no destination file before; bit 5: a destination longer than the
// result before).

inline std::string CheckStage1(const uint8_t* data, size_t size) {
  Findings f;
  const int control = size ? data[0] : 0;
  std::string text(reinterpret_cast<const char*>(data) + (size ? 1 : 0), size ? size - 1 : 0);
  if (control & 0x80) text = Tile(text, 32760 + (control & 0x0F));
  std::optional<std::string> before;
  if (!(control & 0x40)) before = PatternImage(control & 0x20 ? 40000 : 64).substr(7);

  const Run run = RunConversion({"1", "1", "1"}, text, "dst.txt", before);
  CheckRunEnded(f, run);
  ExpectBytes(f, "the source", text, ScratchFile("src.txt"));
  const auto after = ScratchFile("dst.txt");
  if (text.empty() || text.size() > static_cast<size_t>(kLongest)) {
    // Refused (a missing source, a text too long): the destination as it was
    // (created empty when it did not exist).
    ExpectBytes(f, "the refused destination", before.value_or(""), after);
    return f.text();
  }
  std::string expected;
  int lines = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      expected += '\r';
      ++lines;
      ++i;
    } else {
      expected += text[i];
    }
  }
  expected += '\0';
  ExpectBytes(f, "the DAI text", expected, after);
  const Bytes s = lines ? "s" : "";
  const Bytes row = "  " + std::to_string(lines) + "  ligne" + s + Utf8ToCp437(" traitée") + s + ".";
  f.Expect(run.firstAnswer && test::PageRow(*run.firstAnswer, 18) == row,
           "row 18 does not read '" + Cp437ToUtf8(row) + "'");
  return f.text();
}

// ---------------------------------------------------------------------------
// Stage 2 of a DAI text into the edit image. Input: a control byte (bit 7:
// tiled text of 32760-32775 bytes; bit 6: an image that ends inside the text
// area, which the writes lengthen), then the text.

inline std::string CheckEditImage(const uint8_t* data, size_t size) {
  Findings f;
  const int control = size ? data[0] : 0;
  std::string text(reinterpret_cast<const char*>(data) + (size ? 1 : 0), size ? size - 1 : 0);
  if (control & 0x80) text = Tile(text, 32760 + (control & 0x0F));
  const std::string image = PatternImage(control & 0x40 ? kRamOffset + 0x0300 + (control & 0x3F) : kImageSize);

  const ImageRun r = RunImageConversion(f, {"1", "1", "2"}, text, image);
  if (!r.after) return f.text() + "no image after the run\n";
  const int64_t length = static_cast<int64_t>(text.size());
  if (text.empty() || length > kLongest) {
    ExpectBytes(f, "the refused image", r.before, r.after);
    return f.text();
  }
  CheckRegions(f, r.before, *r.after, {{0x00A2, 0x00A6}, {0x02EE, 0x02EE + length}});
  std::string expected = r.before;
  PutPlainRun(expected, 0x02EE, text);
  const int64_t end = 0x02EE + length - 1;
  PutPlainRun(expected, 0x00A2, {'\xEE', '\x02', static_cast<char>(end & 0xFF), static_cast<char>(end >> 8)});
  ExpectBytes(f, "the edit image", expected, r.after);
  return f.text();
}

// ---------------------------------------------------------------------------
// Stage 2 of a machine-code listing into the utility image. Input: a control
// byte (bit 7: tiled listing of 32760-32775 bytes; bit 6: an image that ends
// at DAI 0x8000; bit 5: the next 5 bytes are what earlier fields left in
// FieldBuffer 1-5), then the listing.

struct ListingModel {
  bool accepted = false;
  int32_t loadAddress = 0;
  int32_t byteCount = 0;
  std::string code;
  int bells = 0;  // bad digits reported as the character 7
};

// The parse as the listing format defines it: fields end at a blank or a
// carriage return; the first field whose 4 digits give a value other than 0
// is the load address; later fields of 1 or 2 characters are data bytes,
// those of 3 or 4 are skipped; a bad digit counts as F; a field of 5
// characters or more cannot be held. Accepted only when the parse ends
// normally and the code ends at DAI FFFF or below.
inline ListingModel ModelListing(const std::string& listing, const int16_t (&leftovers)[6]) {
  ListingModel m;
  const int64_t length = static_cast<int64_t>(listing.size());
  if (length > kLongest) return m;
  int32_t buffer[6];
  for (int i = 0; i < 6; ++i) buffer[i] = leftovers[i];
  auto digit = [&m](int32_t c) {
    if (c == kBell) ++m.bells;
    return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 15;
  };
  int64_t pos = 0;
  do {
    int len = 0;
    int c;
    do {
      if (len == 5) return m;  // a sixth byte does not fit
      c = At(listing, ++pos);
      buffer[++len] = c;
    } while (c != ' ' && c != '\r');
    if (m.loadAddress == 0) {
      for (int i = 1; i <= 4; ++i) {
        buffer[i] = digit(buffer[i]);
        m.loadAddress += buffer[i] << (4 * (4 - i));
      }
    } else if (len <= 3) {
      int value = 0;
      for (int i = 1; i <= 2; ++i) {
        buffer[i] = digit(buffer[i]);
        value += buffer[i] << (4 * (2 - i));
      }
      m.code += static_cast<char>(value);
    }
  } while (pos < length - 1);
  m.byteCount = static_cast<int32_t>(m.code.size());
  m.accepted = m.byteCount == 0 || m.loadAddress + m.byteCount - 1 <= kLastAddress;
  return m;
}

inline std::string CheckListing(const uint8_t* data, size_t size) {
  Findings f;
  const int control = size ? data[0] : 0;
  size_t start = size ? 1 : 0;
  int16_t leftovers[6] = {};
  if (control & 0x20) {
    for (int i = 1; i <= 5; ++i) {
      leftovers[i] = start < size ? data[start++] : 0;
      if (leftovers[i] == kBell) leftovers[i] = 6;
    }
  }
  std::string listing(reinterpret_cast<const char*>(data) + start, size - start);
  if (control & 0x80) listing = Tile(listing, 32760 + (control & 0x0F));
  Unbell(listing);
  const std::string image = PatternImage(control & 0x40 ? kRamOffset + 0x8000 : kImageSize);
  const ListingModel m = ModelListing(listing, leftovers);
  // A digit value 7 that an earlier field left in FieldBuffer is reported as
  // the character 7, whose bell pauses each such report; more than a few would
  // keep the run waiting for minutes.
  if (m.accepted && m.bells > 4) return "";

  int32_t loadAddress = -1, byteCount = -1;
  const ImageRun r = RunImageConversion(
      f, {"1", "2", "2"}, listing, image,
      [&leftovers](State& s) {
        for (int i = 1; i <= 5; ++i) s.FieldBuffer.at(i) = leftovers[i];
      },
      [&](State& s) {
        loadAddress = s.LoadAddress;
        byteCount = s.ByteCount;
      });
  if (!r.after) return f.text() + "no image after the run\n";
  if (listing.empty() || !m.accepted) {
    ExpectBytes(f, "the refused image", r.before, r.after);
    return f.text();
  }
  f.Expect(loadAddress == m.loadAddress && byteCount == m.byteCount,
           "LoadAddress/ByteCount " + Hex(loadAddress) + "/" + std::to_string(byteCount) + ", expected " +
               Hex(m.loadAddress) + "/" + std::to_string(m.byteCount));
  CheckRegions(f, r.before, *r.after, {{loadAddress, static_cast<int64_t>(loadAddress) + byteCount}});
  std::string expected = r.before;
  PutRun(expected, m.loadAddress, m.code);
  ExpectBytes(f, "the utility image", expected, r.after);
  return f.text();
}

// ---------------------------------------------------------------------------
// The transfers. The input is the transfer file itself; for type 2 it starts
// with a 2-byte big-endian count of the bytes that follow and overlay the
// image from DAI 0x02A1 on (the variable table bounds, then the table).

inline int16_t BigEndian16(const std::string& file, int64_t p) {
  return static_cast<int16_t>(At(file, p) << 8 | At(file, p + 1));
}

inline bool TypeCodeIs(const std::string& file, char code) {
  return At(file, 1) == static_cast<uint8_t>(code) && At(file, 2) == 0;
}

// The file reaches position `last`; one that ends before a byte the
// conversion needs is refused.
inline bool Reaches(const std::string& file, int64_t last) { return last <= static_cast<int64_t>(file.size()); }

// The file does not end between the two bytes of the length field at
// `lengthAt`; one that does is refused, one that ends before it reads 0.
inline bool LengthWhole(const std::string& file, int64_t lengthAt) {
  return static_cast<int64_t>(file.size()) != lengthAt;
}

// The n data bytes of the block whose length field is at `lengthAt` all lie
// inside the file; a file cut short in them is refused. The framing byte
// after them is never read and may be missing.
inline bool HoldsData(const std::string& file, int64_t lengthAt, int64_t n) {
  return n <= 0 || Reaches(file, lengthAt + 2 + n);
}

// Type 0: the program at 03EC, the table after it, the five pointers.
inline std::string CheckBasicTransfer(const uint8_t* data, size_t size) {
  Findings f;
  const std::string file = UnbellName(std::string(reinterpret_cast<const char*>(data), size));
  const ImageRun r = RunImageConversion(f, {"2", "1"}, file, PatternImage());
  if (!r.after) return f.text() + "no image after the run\n";

  // What the conversion can write whole: the name and the program's length
  // inside the file, the table's length whole or absent, both lengths below
  // 8000, the data of both blocks inside the file, the table length within
  // the 16-bit positions (and its data, when there is some), and the program
  // and table ending at DAI FFFF or below.
  const int64_t name = At(file, 3);
  const int64_t n = BigEndian16(file, 6 + name);
  const int64_t tableAt = 10 + name + n;
  const int64_t m = tableAt <= kLongest ? BigEndian16(file, tableAt) : -1;
  const bool whole = !file.empty() && TypeCodeIs(file, '0') && HoldsData(file, 2, name) && Reaches(file, 7 + name) &&
                     n >= 0 && HoldsData(file, 6 + name, n) &&
                     tableAt <= kLongest && LengthWhole(file, tableAt) && m >= 0 && HoldsData(file, tableAt, m) &&
                     (m == 0 || tableAt + 2 <= kLongest) && 0x03EB + n + m <= kLastAddress;
  if (!whole) {
    ExpectBytes(f, "the image of a refused transfer", r.before, r.after);
    return f.text();
  }
  CheckRegions(f, r.before, *r.after, {{0x029B, 0x02A6}, {0x03EC, 0x03EC + n + m}});
  std::string expected = r.before;
  std::string program, table;
  for (int64_t i = 0; i < n; ++i) program += static_cast<char>(At(file, 9 + name + i));
  for (int64_t i = 0; i < m; ++i) table += static_cast<char>(At(file, 13 + name + n + i));
  PutRun(expected, 0x03EC, program);
  PutRun(expected, 0x03EC + n, table);
  const int64_t tableStart = 0x03EC + n, tableEnd = 0x03EB + n + m;
  const std::string pointers{'\xEC', '\x02', '\x00', '\x01', '\xEC', '\x03',
                             static_cast<char>(tableStart & 0xFF), static_cast<char>(tableStart >> 8),
                             static_cast<char>(tableEnd & 0xFF), static_cast<char>(tableEnd >> 8), '\0', '\0'};
  for (size_t i = 0; i < pointers.size(); ++i) SetOffset(expected, kRamOffset + 0x029B + i, static_cast<uint8_t>(pointers[i]));
  ExpectBytes(f, "the BASIC image", expected, r.after);
  return f.text();
}

// Type 1: the code at its load address.
inline std::string CheckMachineCodeTransfer(const uint8_t* data, size_t size) {
  Findings f;
  const std::string file = UnbellName(std::string(reinterpret_cast<const char*>(data), size));
  int32_t destination = -1, length = -1;
  const ImageRun r = RunImageConversion(f, {"2", "3"}, file, PatternImage(), nullptr, [&](State& s) {
    destination = s.BlockDestination;
    length = s.BlockLength;
  });
  if (!r.after) return f.text() + "no image after the run\n";
  const int64_t name = At(file, 3);
  const int64_t a = At(file, 9 + name) | At(file, 10 + name) << 8;
  const int64_t n = BigEndian16(file, 12 + name);
  // The name and the 2-byte load address inside the file, whatever block 2's
  // length says; the code's length whole or absent; the code whole and ending
  // at DAI FFFF or below.
  const bool whole = !file.empty() && TypeCodeIs(file, '1') && HoldsData(file, 2, name) && Reaches(file, 10 + name) &&
                     LengthWhole(file, 12 + name) && n >= 0 && HoldsData(file, 12 + name, n) &&
                     a + n - 1 <= kLastAddress;
  if (!whole) {
    ExpectBytes(f, "the image of a refused transfer", r.before, r.after);
    return f.text();
  }
  f.Expect(destination == a && length == n, "BlockDestination/BlockLength " + Hex(destination) + "/" +
                                                 std::to_string(length) + ", expected " + Hex(a) + "/" +
                                                 std::to_string(n));
  CheckRegions(f, r.before, *r.after, {{a, a + n}});
  std::string expected = r.before;
  std::string code;
  for (int64_t i = 0; i < n; ++i) code += static_cast<char>(At(file, 15 + name + i));
  PutRun(expected, a, code);
  ExpectBytes(f, "the utility image", expected, r.after);
  return f.text();
}

// Type 2: the variable's data into its storage, found in the table.
inline std::string CheckVariableTransfer(const uint8_t* data, size_t size) {
  Findings f;
  size_t overlay = size >= 2 ? (data[0] << 8 | data[1]) : 0;
  overlay = std::min(overlay, size >= 2 ? size - 2 : 0);
  std::string image = PatternImage();
  for (size_t i = 0; i < overlay; ++i) image[kRamOffset + 0x02A1 + i] = static_cast<char>(data[2 + i]);
  const size_t skip = std::min(size, 2 + overlay);
  const std::string file = UnbellName(std::string(reinterpret_cast<const char*>(data) + skip, size - skip));
  int32_t storage = -1;
  const ImageRun r = RunImageConversion(f, {"2", "2"}, file, image, nullptr,
                                        [&storage](State& s) { storage = s.StorageAddress; });
  if (!r.after) return f.text() + "no image after the run\n";

  // The name and the type byte inside the file, whatever block 2's length
  // says. The entry: the header 40 + type + name length, then the name
  // (without its last character for INT and STR), searched byte by byte over
  // the table's bounds, all of it up to its storage address at DAI FFFF or
  // below; its size byte's low nibble 2, its storage address not 0.
  const int64_t name = At(file, 3);
  const int type = At(file, 9 + name);
  const int64_t adjusted = type == 0 ? name : name - 1;
  const int64_t d = BigEndian16(file, 11 + name);
  std::optional<int64_t> entry;
  if (!file.empty() && TypeCodeIs(file, '2') && HoldsData(file, 2, name) && Reaches(file, 9 + name) &&
      (type == 0 || type == 0x10 || type == 0x20) && adjusted >= 0) {
    const int64_t header = 0x40 + type + adjusted;
    for (int64_t h = Peek16(image, 0x02A1); h <= Peek16(image, 0x02A3) && h + adjusted + 3 <= kLastAddress && !entry;
         ++h) {
      if (Peek(image, h) != header) continue;
      bool same = true;
      for (int64_t i = 1; i <= adjusted && same; ++i) same = Peek(image, h + i) == At(file, 4 + i);
      if (same) entry = h;
    }
  }
  const int64_t a = entry ? Peek16(image, *entry + adjusted + 2) : 0;
  const bool writes = entry && (Peek(image, *entry + adjusted + 1) & 0x0F) == 2 && a != 0 && d > 0 &&
                      HoldsData(file, 11 + name, d) && a + 1 + d <= kLastAddress;
  if (!writes) {
    ExpectBytes(f, "the image of a transfer that writes nothing", r.before, r.after);
    return f.text();
  }
  f.Expect(storage == a, "StorageAddress " + Hex(storage) + ", expected " + Hex(a));
  CheckRegions(f, r.before, *r.after, {{a + 2, a + 2 + d}});
  std::string expected = r.before;
  std::string bytes;
  for (int64_t k = 1; k <= d; ++k) bytes += static_cast<char>(At(file, 13 + name + k));
  PutRun(expected, a + 2, bytes);
  ExpectBytes(f, "the BASIC image", expected, r.after);
  return f.text();
}

}  // namespace dai::fuzz
