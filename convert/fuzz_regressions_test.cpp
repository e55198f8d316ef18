// The fuzz targets' checks (fuzz/checks.h) in the ordinary test run: every
// seed of their corpus, which holds the boundaries of each conversion (size
// limits, DAI FFFF, refused files, FieldBuffer leftovers), and every input a
// fuzzer has found, replayed through the same check.
#include <dirent.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fuzz/checks.h"

namespace dai {
namespace {

using Check = std::string (*)(const uint8_t*, size_t);

struct Target {
  const char* name;
  Check check;
};

const Target kTargets[] = {
    {"stage1", fuzz::CheckStage1},           {"edit_image", fuzz::CheckEditImage},
    {"listing", fuzz::CheckListing},         {"transfer0", fuzz::CheckBasicTransfer},
    {"transfer1", fuzz::CheckMachineCodeTransfer}, {"transfer2", fuzz::CheckVariableTransfer},
};

std::string CorpusFolder(const std::string& target) {
  std::string here = __FILE__;
  here.erase(here.rfind('/'));
  here.erase(here.rfind('/'));
  return here + "/fuzz/corpus/" + target;
}

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (dirent* e = ::readdir(dir)) {
      if (e->d_name[0] != '.') names.push_back(e->d_name);
    }
    ::closedir(dir);
  }
  return names;
}

std::string ReadWhole(const std::string& path) {
  std::string out;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) out.append(buffer, n);
    std::fclose(f);
  }
  return out;
}

TEST(FuzzRegressions, SeedCorpus) {
  for (const Target& t : kTargets) {
    const std::string folder = CorpusFolder(t.name);
    const std::vector<std::string> names = Names(folder);
    EXPECT_FALSE(names.empty()) << "no seeds in " << folder;
    for (const std::string& name : names) {
      const std::string input = ReadWhole(folder + "/" + name);
      EXPECT_EQ(t.check(reinterpret_cast<const uint8_t*>(input.data()), input.size()), "") << t.name << "/" << name;
    }
  }
}

}  // namespace
}  // namespace dai
