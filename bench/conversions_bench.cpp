// Each conversion at the size limits (texts and listings of 32767 bytes,
// transfer blocks of 32767 bytes, a 64 KB region of the image), beside plain
// copies of the same number of bytes through the file layer (FileTable, one
// 2-byte read and one 2-byte write per byte, as the conversions access files)
// and through the C library (fread/fwrite, in one call and byte by byte).
//
// A conversion runs on the benchmark's thread as its menu calls it, with the
// file names and the final key typed ahead; BM_Dialogue measures that part
// alone (a conversion of a 1-byte text), to subtract from the others.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <string>

#include "app/run_frame.h"
#include "app/state.h"
#include "convert/edit_image.h"
#include "convert/util_image.h"
#include "convert/windows_text.h"
#include "tests/temp_folder.h"
#include "transfer/basic_transfer.h"
#include "transfer/machine_code_transfer.h"
#include "transfer/variable_transfer.h"

namespace dai {
namespace {

constexpr int32_t kRamOffset = 0x14175;
constexpr size_t kImageSize = 0x24175 + 64;
constexpr int kLimit = 32767;

using Folder = test::TempFolder;

std::string Image() {
  std::string image(kImageSize, '\0');
  for (size_t i = 0; i < kImageSize; ++i) image[i] = static_cast<char>(1 + (i * 37 + i / 251) % 255);
  return image;
}

void Poke(std::string& image, int32_t dai, const std::string& bytes) {
  image.replace(static_cast<size_t>(kRamOffset + dai), bytes.size(), bytes);
}

std::string Le16(int v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)}; }

std::string Block(const std::string& data) {
  return std::string{static_cast<char>(data.size() >> 8), static_cast<char>(data.size() & 0xFF), '\xA5'} + data +
         '\xA5';
}

std::string Filled(size_t n, int seed) {
  std::string out(n, '\0');
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<char>((i * 13 + seed) % 256);
  return out;
}

// A Windows text of exactly n bytes: BASIC lines ended by CR LF.
std::string WindowsText(size_t n) {
  std::string out;
  for (int line = 10; out.size() < n; line += 10) out += std::to_string(line) + " PRINT \"HELLO, DAI\"\r\n";
  out.resize(n);
  return out;
}

// A listing of nominal lines (53 bytes each) with its final 0, at most n bytes.
std::string Listing(size_t n) {
  std::string out;
  char line[64];
  for (int address = 0x1000; out.size() + 53 + 1 <= n; address += 16) {
    std::snprintf(line, sizeof line, "%04X", address);
    out += line;
    for (int i = 0; i < 16; ++i) {
      std::snprintf(line, sizeof line, " %02X", (address + i) * 7 & 0xFF);
      out += line;
    }
    out += '\r';
  }
  return out + '\0';
}

// One conversion as its menu runs it: the names and the final key typed ahead.
void RunConversion(benchmark::State& state, const std::function<void(Folder&)>& files,
                   void (*conversion)(State&), const char* destination, int64_t bytes) {
  Folder folder;
  files(folder);
  Console console;
  FileTable table(folder.fd());
  State s(console, table);
  InitConstants(s);
  for (auto _ : state) {
    for (const std::string& name : {std::string("a.txt"), std::string(destination)}) {
      for (char c : name) console.PushKey(Bytes(1, c));
      console.PushKey("\r");
    }
    console.PushKey("x");
    conversion(s);
    table.CloseAll();
    if (console.QueuedKeys() != 0 || s.LastKey != "x") {
      state.SkipWithError("the conversion did not end on its key wait");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}

// ---- the conversions ------------------------------------------------------

void BM_Dialogue(benchmark::State& state) {
  RunConversion(state, [](Folder& f) { f.Write("a.txt", "A"); }, ConvertWindowsText, "b.txt", 1);
}

void BM_Stage1(benchmark::State& state) {
  RunConversion(state, [](Folder& f) { f.Write("a.txt", WindowsText(kLimit)); }, ConvertWindowsText, "b.txt",
                kLimit);
}

void BM_EditImage(benchmark::State& state) {
  RunConversion(
      state,
      [](Folder& f) {
        f.Write("a.txt", WindowsText(kLimit));
        f.Write("b.sta", Image());
      },
      CopyTextToEditImage, "b.sta", kLimit);
}

void BM_Listing(benchmark::State& state) {
  const std::string listing = Listing(kLimit);
  RunConversion(
      state,
      [&listing](Folder& f) {
        f.Write("a.txt", listing);
        f.Write("b.sta", Image());
      },
      LoadListingToUtilImage, "b.sta", static_cast<int64_t>(listing.size()));
}

// A program of 32000 bytes and a table of 32532: DAI 03EC to FFFF.
void BM_Transfer0(benchmark::State& state) {
  const std::string program = Filled(32000, 1), table = Filled(0xFFFF - 0x03EB - 32000, 2);
  RunConversion(
      state,
      [&](Folder& f) {
        f.Write("a.txt", "0" + Block("PROG") + Block(program) + Block(table));
        f.Write("b.sta", Image());
      },
      TransferBasicProgram, "b.sta", static_cast<int64_t>(program.size() + table.size()));
}

void BM_Transfer1(benchmark::State& state) {
  RunConversion(
      state,
      [](Folder& f) {
        f.Write("a.txt", "1" + Block("CODE") + Block(Le16(0x1000)) + Block(Filled(kLimit, 3)));
        f.Write("b.sta", Image());
      },
      TransferMachineCode, "b.sta", kLimit);
}

// The variable table spans DAI 02A5 to FFFF and holds the entry at its very
// end: the search reads the whole 64 KB region, then 32767 bytes of data go
// to DAI 0402 on.
void BM_Transfer2(benchmark::State& state) {
  RunConversion(
      state,
      [](Folder& f) {
        std::string image = Image();
        Poke(image, 0x02A1, Le16(0x02A5) + Le16(0xFFFF));
        Poke(image, 0x02A5, std::string(0xFFFF - 0x02A5 + 1, ' '));
        Poke(image, 0xFFFF - 5, std::string("\x52" "AB\x02", 4) + Le16(0x0400));
        f.Write("b.sta", image);
        f.Write("a.txt", "2" + Block("ABC") + Block(std::string(1, '\x10')) + Block(Filled(kLimit, 4)));
      },
      TransferVariable, "b.sta", 0x10000 + kLimit);
}

// ---- plain copies of n bytes ----------------------------------------------

// Through the file layer: byte k of the source to position `at` + k of the
// destination, each a 2-byte read and a 2-byte write, then both closed.
void CopyThroughFileTable(benchmark::State& state, bool intoImage) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  Folder folder;
  folder.Write("a.txt", Filled(static_cast<size_t>(n), 5));
  folder.Write("b.sta", intoImage ? Image() : std::string());
  const int32_t at = intoImage ? kRamOffset + 0x0400 : 0;
  FileTable files(folder.fd());
  for (auto _ : state) {
    files.Open("a.txt", 1);
    files.Open("b.sta", 2);
    for (int32_t k = 1; k <= n; ++k) files.Write16(2, at + k, static_cast<int16_t>(files.Read16(1, k) & 0xFF));
    files.CloseAll();
  }
  state.SetBytesProcessed(state.iterations() * n);
}

void BM_CopyFileTable(benchmark::State& state) { CopyThroughFileTable(state, false); }
void BM_CopyFileTableIntoImage(benchmark::State& state) { CopyThroughFileTable(state, true); }

// Through the C library: one fread and one fwrite, or one call per byte.
void CopyThroughStdio(benchmark::State& state, bool byteByByte) {
  const size_t n = static_cast<size_t>(state.range(0));
  Folder folder;
  folder.Write("a.txt", Filled(n, 6));
  folder.Write("b.sta", Image());
  const std::string source = folder.path() + "/a.txt", destination = folder.path() + "/b.sta";
  std::string buffer(n, '\0');
  for (auto _ : state) {
    FILE* in = std::fopen(source.c_str(), "rb");
    FILE* out = std::fopen(destination.c_str(), "r+b");
    std::fseek(out, kRamOffset + 0x0400, SEEK_SET);
    if (byteByByte) {
      for (size_t k = 0; k < n; ++k) {
        char c;
        if (std::fread(&c, 1, 1, in) != 1 || std::fwrite(&c, 1, 1, out) != 1) state.SkipWithError("stdio");
      }
    } else if (std::fread(buffer.data(), 1, n, in) != n || std::fwrite(buffer.data(), 1, n, out) != n) {
      state.SkipWithError("stdio");
    }
    std::fclose(in);
    std::fclose(out);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(n));
}

void BM_CopyStdio(benchmark::State& state) { CopyThroughStdio(state, false); }
void BM_CopyStdioByteByByte(benchmark::State& state) { CopyThroughStdio(state, true); }

BENCHMARK(BM_Dialogue)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Stage1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditImage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Listing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Transfer0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Transfer1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Transfer2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyFileTable)->Arg(kLimit)->Arg(0x10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyFileTableIntoImage)->Arg(kLimit)->Arg(0x10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyStdio)->Arg(kLimit)->Arg(0x10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyStdioByteByByte)->Arg(kLimit)->Arg(0x10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dai

BENCHMARK_MAIN();
