// Test helpers for machine-code listings: code in a synthetic utility image,
// listing lines, and a session that runs stage 2 of a listing from screen 11b.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "tests/bytes.h"
#include "tests/session.h"

namespace dai::test::listing {

inline constexpr char kReportTitleRow[] = "          TRAITEMENT DES ERREURS DE SAISIE DE LA LISTE DE CODES";

// `image` with `code` at DAI `address` and the trailing 0 after it.
inline std::string WithCode(std::string image, int32_t address, const std::string& code) {
  if (code.empty()) return image;
  image.replace(kRamOffset + address, code.size(), code);
  image[kRamOffset + address + code.size()] = '\0';
  return image;
}

// A nominal listing line: the 4-digit address, each byte after a blank, the
// carriage return.
inline std::string CodeLine(int32_t address, const std::string& code) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(address));
  std::string line = text;
  for (char b : code) {
    std::snprintf(text, sizeof text, " %02X", static_cast<unsigned>(static_cast<uint8_t>(b)));
    line += text;
  }
  return line + "\r";
}

// Bytes first, first + 1, ... (mod 256).
inline std::string Counting(int n, int first = 0) {
  std::string bytes;
  for (int i = 0; i < n; ++i) bytes += static_cast<char>((first + i) & 0xFF);
  return bytes;
}

// The nominal listing of `code` from `address`, in lines of 16 bytes, as
// stage 1 leaves it (a final 0).
inline std::string NominalListing(int32_t address, const std::string& code) {
  std::string listing;
  for (size_t i = 0; i < code.size() || i == 0; i += 16) {
    listing += CodeLine(address + static_cast<int32_t>(i), code.substr(i, 16));
  }
  return listing + std::string(1, '\0');
}

// One bad-digit report as the page shows it while it waits: its value row
// and its place row.
struct Report {
  std::string value;
  std::string place;
  bool operator==(const Report&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Report& r) {
  return out << "{" << r.value << " | " << r.place << "}";
}

// A converter waiting on screen 11b of the machine-code branch, with the
// image "util.sta" in its folder.
class ListingSession : public Session {
 public:
  explicit ListingSession(const std::string& image = PatternImage()) {
    folder.Write("util.sta", image);
    Start();
    Type("x12");  // title, screen 1, screen 11a: the machine-code listing
  }

  // Stage 2 of `listing` (as "code.txt"), each bad-digit report collected
  // and answered, up to the key wait that ends the conversion.
  std::vector<Report> Convert(const std::string& listing) {
    folder.Write("code.txt", listing);
    Type("2code.txt\rutil.sta\r");
    std::vector<Report> reports;
    while (Row(14) == kReportTitleRow && reports.size() < 100) {
      reports.push_back({Row(16), Row(17)});
      Type("x");
    }
    return reports;
  }

  // Answers the key wait that ends the conversion (the files are written
  // back as it closes them) and reads the image.
  std::string ImageAfterKey() {
    Type("x");
    EXPECT_EQ(Row(1), " écran 11b");
    return folder.Read("util.sta");
  }
};

}  // namespace dai::test::listing
