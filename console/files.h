// Binary file services: at most two files, numbered 1 and 2, opened for
// reading and writing by name relative to a folder, read and written as 2- and
// 4-byte little-endian values at 1-based positions.
//
// Each file is cached in blocks and written back when the files are closed, so
// the byte-at-a-time access of the conversions costs no system call per byte.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "console/cp437.h"

namespace dai {

class BinaryFile;

class FileTable {
 public:
  // `folderFd` is the folder names are taken relative to (the current
  // directory by default).
  explicit FileTable(int folderFd = -100 /* AT_FDCWD */);
  ~FileTable();
  FileTable(const FileTable&) = delete;
  FileTable& operator=(const FileTable&) = delete;

  // Opens for reading and writing, else reading only, else writing only; a
  // missing file is created empty. The name is code page 437 text.
  void Open(const Bytes& name, int number);
  int16_t Read16(int number, int32_t position);
  void Write16(int number, int32_t position, int16_t value);
  void Write32(int number, int32_t position, int32_t value);
  int32_t Length(int number);
  void Empty(int number);
  void CloseAll();
  bool IsOpen(int number) const;
  // True when both names exist and denote one file (a link, a path prefix,
  // a file system that ignores case). Opens and creates nothing.
  bool SameFile(const Bytes& a, const Bytes& b) const;

 private:
  BinaryFile& Get(int number);
  int folderFd_;
  std::shared_ptr<BinaryFile> files_[2];  // one object when both name one file
};

}  // namespace dai
