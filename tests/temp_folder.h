// A folder of its own under TMPDIR (or /tmp) for one test, fuzz run or
// benchmark, removed with everything in it at the end: the converter opens
// its names there.
#pragma once

#include <string>
#include <string_view>

namespace dai::test {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  int fd() const { return fd_; }
  void Write(const std::string& name, std::string_view bytes) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;
  void Remove(const std::string& name) const;
  // Sets or clears a file's append-only flag; false where this user or file
  // system cannot.
  bool SetAppendOnly(const std::string& name, bool on) const;

 private:
  std::string path_;
  int fd_ = -1;
};

}  // namespace dai::test
