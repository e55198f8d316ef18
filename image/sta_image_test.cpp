/*
 * Checks the address rule and the byte access on real files in a temporary folder. A test writes a
 * file there, opens it under a number, and calls the functions on that number. Tests that write
 * call CloseAll before they read the file back and compare its bytes.
 */
#include "image/sta_image.h"

#include <gtest/gtest.h>

#include "app/run_frame.h"
#include "tests/session.h"

namespace dai {
namespace {

using test::TempFolder;

struct StaImage : ::testing::Test {
  // Member order matters: files needs the folder's descriptor, and s needs console and files.
  // InitConstants sets the RamImageOffset that ImagePosition adds.
  StaImage() : files(folder.fd()), s(console, files) { InitConstants(s); }
  TempFolder folder;
  Console console;
  FileTable files;
  State s;
};

TEST_F(StaImage, ConstantsSetAtStart) {
  // Some values follow from others: EditTextOffset is RamImageOffset + EditTextStart, 0x14175 +
  // 0x02EE = 0x14463, and BasicProgramStart is BasicAreaStart + BasicAreaSize, 0x02EC + 0x0100 =
  // 0x03EC.
  const struct {
    const char* name;
    int32_t value, want;
  } constants[] = {
      {"RamImageOffset", s.RamImageOffset, 0x14175},
      {"EditTextStart", s.EditTextStart, 0x02EE},
      {"EditTextOffset", s.EditTextOffset, 0x14463},
      {"EditTextPointers", s.EditTextPointers, 0x00A2},
      {"EditPointersOffset", s.EditPointersOffset, 0x14217},
      {"BasicAreaStart", s.BasicAreaStart, 0x02EC},
      {"BasicAreaStartPointer", s.BasicAreaStartPointer, 0x029B},
      {"BasicAreaSizePointer", s.BasicAreaSizePointer, 0x029D},
      {"BasicProgramStartPointer", s.BasicProgramStartPointer, 0x029F},
      {"VariableTableStartPointer", s.VariableTableStartPointer, 0x02A1},
      {"VariableTableEndPointer", s.VariableTableEndPointer, 0x02A3},
      {"BasicAreaSize", s.BasicAreaSize, 0x0100},
      {"BasicProgramStart", s.BasicProgramStart, 0x03EC},
  };
  for (const auto& c : constants) EXPECT_EQ(c.value, c.want) << c.name;
}

TEST_F(StaImage, AddressRule) {
  const struct {
    int32_t address, position;
  } cases[] = {{0x0000, 0x14176}, {0x00A2, 0x14218}, {0x029B, 0x14411}, {0x02EE, 0x14464}, {0xFFFF, 0x24175}};
  for (const auto& c : cases) EXPECT_EQ(ImagePosition(s, c.address), c.position) << std::hex << c.address;
  // Position P is file offset P - 1: DAI 0x0000 and 0xFFFF at offsets 0x14175
  // and 0x24174, the last byte of a memory image.
  folder.Write("img.sta", std::string(0x24175, 'x'));
  files.Open("img.sta", 2);
  PutByte(s, 2, ImagePosition(s, 0x0000), 0x11);
  // Two bytes from FFFE end exactly at FFFF, so the file keeps its size; PutByte at FFFF would add
  // a 0 behind it.
  files.Write16(2, ImagePosition(s, 0xFFFE), 0x2233);
  files.CloseAll();
  const std::string after = folder.Read("img.sta");
  ASSERT_EQ(after.size(), 0x24175u);
  // The 0 is appended separately because a string built from a plain literal stops at its first 0.
  EXPECT_EQ(after.substr(0x14174, 3), std::string("x\x11") + '\0');
  EXPECT_EQ(after.substr(0x24173), "\x33\x22");
}

TEST_F(StaImage, GetByteIsTheLowByteAndZeroPastTheEnd) {
  folder.Write("t.txt", "\x41\xFF\x07");
  files.Open("t.txt", 1);
  // Position 3 holds the last byte, so only half of the 2-byte value exists there, yet it must
  // still give 07.
  const struct {
    int32_t position;
    int16_t byte;
  } cases[] = {{1, 0x41}, {2, 0xFF}, {3, 0x07}, {4, 0}, {32767, 0}, {100000, 0}};
  for (const auto& c : cases) EXPECT_EQ(GetByte(s, 1, c.position), c.byte) << "position " << c.position;
}

// A run of writes leaves one 0 after its last byte and changes nothing else.
TEST_F(StaImage, RunOfPutBytesEndsWithOneZero) {
  // The filler is not 0, so a stray or missing trailing 0 shows up.
  const std::string image(0x24175, '\x5A');
  folder.Write("img.sta", image);
  files.Open("img.sta", 2);
  const int32_t base = s.RamImageOffset + 0x1000;
  const int16_t bytes[] = {0x01, 0xFF, 0x80};
  for (int i = 0; i < 3; ++i) PutByte(s, 2, base + 1 + i, bytes[i]);
  files.CloseAll();
  std::string want = image;
  want.replace(0x14175 + 0x1000, 4, std::string("\x01\xFF\x80") + '\0');
  EXPECT_EQ(folder.Read("img.sta"), want);
}

TEST_F(StaImage, WritePastTheEndLengthensWithZeros) {
  folder.Write("img.sta", "abcd");
  files.Open("img.sta", 2);
  // Position 9 is offset 8: zeros fill offsets 4 to 7, Z follows, and its trailing 0 makes 10
  // bytes.
  PutByte(s, 2, 9, 'Z');
  files.CloseAll();
  EXPECT_EQ(folder.Read("img.sta"), std::string("abcd\0\0\0\0Z\0", 10));
}

// A stored address is unsigned; an image too short to hold it gives 0.
TEST_F(StaImage, ReadImageAddressIsUnsigned) {
  // The image ends at DAI 02FF, which puts 0x8000 past its end.
  std::string image(0x14175 + 0x300, '\0');
  image[0x14175 + 0x02A1] = '\x00';
  image[0x14175 + 0x02A2] = '\xA0';
  image[0x14175 + 0x02A3] = '\x34';
  image[0x14175 + 0x02A4] = '\x12';
  folder.Write("img.sta", image);
  files.Open("img.sta", 2);
  // Low byte 00 and high byte A0 make 0xA000, which would be -24576 as a signed value.
  EXPECT_EQ(ReadImageAddress(s, 0x02A1), 40960);
  EXPECT_EQ(ReadImageAddress(s, 0x02A3), 0x1234);
  EXPECT_EQ(ReadImageAddress(s, 0x8000), 0);
}

}  // namespace
}  // namespace dai
