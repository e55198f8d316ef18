#include "convert/edit_image.h"

#include <gtest/gtest.h>

#include "tests/session.h"
#include "tests/text_road.h"

namespace dai {
namespace {

using test::ByteChanges;
using test::FromHex;
using test::PatternImage;
using test::Repeat;
using test::RunStage;
using test::Session;
using test::ToStageMenu;

constexpr size_t kRam = test::kRamOffset;

std::string Pattern(size_t n) {
  std::string text(n, '\0');
  for (size_t i = 0; i < n; ++i) text[i] = static_cast<char>((i * 7 + 3) % 256);
  return text;
}

uint8_t Dai(const std::string& image, size_t address) { return static_cast<uint8_t>(image.at(kRam + address)); }

// The bytes of DAI 0x00A2 to 0x00A6 as hexadecimal text.
std::string Pointers(const std::string& image) {
  std::string out;
  for (size_t a = 0xA2; a <= 0xA6; ++a) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%s%02X", out.empty() ? "" : " ", Dai(image, a));
    out += hex;
  }
  return out;
}

// What the image must hold: the text from DAI 0x02EE, a 0 after it, and the
// start and end address at 0x00A2 followed by a 0; nothing else changed.
std::string Patched(std::string image, const std::string& text) {
  const size_t end = 0x02EE + text.size() - 1;
  for (size_t k = 0; k < text.size(); ++k) image[kRam + 0x02EE + k] = text[k];
  image[kRam + end + 1] = '\0';
  const char pointers[5] = {'\xEE', '\x02', static_cast<char>(end & 0xFF), static_cast<char>(end >> 8), '\0'};
  for (int i = 0; i < 5; ++i) image[kRam + 0xA2 + i] = pointers[i];
  return image;
}

void StageTwo(Session& s, const std::string& text, const std::string& image) {
  s.folder.Write("prog.txt", text);
  s.folder.Write("img.sta", image);
  ToStageMenu(s, "1");
  RunStage(s, "2", "prog.txt", "img.sta");
}

TEST(EditImage, LayoutAfterTheCopy) {
  struct Case {
    const char* what;
    std::string text;
    const char* pointers;
    size_t zeroAt;  // DAI address of the 0 after the text
  };
  const Case cases[] = {
      {"one byte", "A", "EE 02 EE 02 00", 0x02EF},
      {"100 bytes", Pattern(100), "EE 02 51 03 00", 0x0352},
      {"a Windows text as it is", "10 PRINT\r\n20 END\r\n", "EE 02 FF 02 00", 0x0300},
      {"a DAI text from stage 1", FromHex("31 30 0D 00"), "EE 02 F1 02 00", 0x02F2},
      {"32767 bytes", Pattern(32767), "EE 02 EC 82 00", 0x82ED},
  };
  const std::string image = PatternImage(0x24175 + 0x200);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    StageTwo(s, c.text, image);
    EXPECT_EQ(s.Row(18), " Vous pouvez récupérer img.sta dans MESS.");
    EXPECT_EQ(s.Colours(18), "15/2");
    EXPECT_EQ(s.Row(19), " Appuyez sur une touche pour continuer...");
    s.Type("x");
    EXPECT_EQ(s.Row(1), " écran 11b");
    const std::string after = s.folder.Read("img.sta");
    ASSERT_EQ(after.size(), image.size());
    EXPECT_EQ(Pointers(after), c.pointers);
    EXPECT_EQ(Dai(after, c.zeroAt), 0);
    EXPECT_EQ(after.substr(kRam + 0x02EE, c.text.size()), c.text);
    EXPECT_EQ(ByteChanges(Patched(image, c.text), after), "");
    EXPECT_EQ(s.folder.Read("prog.txt"), c.text);
  }
}

// A second, shorter text: the first text's bytes past the second's trailing 0
// stay, and the end address marks the second.
TEST(EditImage, SecondShorterTextOverTheFirst) {
  const std::string image = PatternImage(0x24175 + 0x200);
  const std::string first = Repeat("F", 100);
  const std::string second = "SS";
  Session s;
  s.folder.Write("one.txt", first);
  s.folder.Write("two.txt", second);
  s.folder.Write("img.sta", image);
  ToStageMenu(s, "1");
  RunStage(s, "2", "one.txt", "img.sta");
  s.Type("x");
  RunStage(s, "2", "two.txt", "img.sta");
  EXPECT_EQ(s.Row(18), " Vous pouvez récupérer img.sta dans MESS.");
  s.Type("x");
  const std::string after = s.folder.Read("img.sta");
  EXPECT_EQ(Pointers(after), "EE 02 EF 02 00");
  EXPECT_EQ(after.substr(kRam + 0x02EE, 3), std::string("SS") + '\0');
  EXPECT_EQ(after.substr(kRam + 0x02F1, 97), Repeat("F", 97));
  EXPECT_EQ(Dai(after, 0x0352), 0);
  EXPECT_EQ(ByteChanges(Patched(Patched(image, first), second), after), "");
}

// A file shorter than the positions written is lengthened; the gap reads 0.
TEST(EditImage, ShortFileIsLengthened) {
  Session s;
  StageTwo(s, "AB", "0123456789");
  s.Type("x");
  std::string want(kRam + 0x02EE + 3, '\0');
  want.replace(0, 10, "0123456789");
  want = Patched(want, "AB");
  EXPECT_EQ(ByteChanges(want, s.folder.Read("img.sta")), "");
}

// A text longer than 32767 bytes could only be copied in part, without its
// pointers: it is refused and the image is left as it was.
TEST(EditImage, RefusesATextLongerThanPositionsReach) {
  const std::string image = PatternImage(0x24175 + 0x200);
  Session s;
  StageTwo(s, Pattern(32768), image);
  EXPECT_EQ(s.Row(18), " Erreur, le fichier prog.txt est trop long (plus de 32767 octets).");
  EXPECT_EQ(s.Row(19), " Appuyez sur une touche pour continuer...");
  s.Type("x");
  EXPECT_EQ(s.Row(1), " écran 11b");
  EXPECT_EQ(ByteChanges(image, s.folder.Read("img.sta")), "");
}

// A missing image is reported and stays empty on disk; nothing is written.
TEST(EditImage, MissingImageIsNotWritten) {
  Session s;
  s.folder.Write("prog.txt", "10 REM\r");
  ToStageMenu(s, "1");
  RunStage(s, "2", "prog.txt", "DEMO.sta");
  EXPECT_EQ(s.Row(15), " le fichier DEMO.sta est inexistant");
  EXPECT_EQ(s.Row(18), "");
  s.Type("x");
  EXPECT_EQ(s.Row(1), " écran 11b");
  EXPECT_EQ(s.folder.Read("DEMO.sta"), "");
}

}  // namespace
}  // namespace dai
