// Binary file services: at most two files, numbered 1 and 2, opened for
// reading and writing by name relative to a folder, read and written as 2- and
// 4-byte little-endian values at 1-based positions.
//
// Reads go through a cache of blocks, so the byte-at-a-time access of the
// conversions costs no system call per byte. Writes update that cache and are
// gathered into one run of adjacent bytes per file, which goes to the disk
// when a write lands elsewhere, at every Flush (the console asks for one
// before each of its operations, so the screen never runs ahead of the disk)
// and at the close.
#pragma once

#include <cstdint>
#include <memory>

#include "console/cp437.h"

namespace dai {

class BinaryFile;

// How an open ended.
enum class Opened {
  kYes,            // open, for reading and writing or as far as the file allows
  kWriteRefused,   // to be written, and the system lets it be read only: not opened
  kCreateRefused,  // missing, and the system refuses to create it: not opened
  kMissing,        // missing, and not to be created yet: not opened
};

class FileTable {
 public:
  // `folderFd` is the folder names are taken relative to (the current
  // directory by default).
  explicit FileTable(int folderFd = -100 /* AT_FDCWD */);
  ~FileTable();
  FileTable(const FileTable&) = delete;
  FileTable& operator=(const FileTable&) = delete;

  // Opens an existing file as it is and creates only a missing one, empty;
  // the open's own answer decides, nothing is predicted. A file the system
  // will not open for reading and writing is opened for reading only,
  // failing that for writing only; with `mustWrite`, one that could only be
  // read, or not at all, is not opened. The name is code page 437 text.
  // Never waits: what is not a plain file (a pipe, a device) is refused.
  Opened Open(const Bytes& name, int number, bool mustWrite = false);
  // As Open, but a missing file is not created (kMissing), so that it can be
  // created once the other file of a pair has been accepted. A folder of the
  // name that does not exist is raised now, as Open would.
  Opened OpenExisting(const Bytes& name, int number);
  int16_t Read16(int number, int32_t position);
  void Write16(int number, int32_t position, int16_t value);
  void Write32(int number, int32_t position, int32_t value);
  // One byte alone, for a byte whose neighbour must keep its value.
  void Write8(int number, int32_t position, uint8_t value);
  int32_t Length(int number);
  void Empty(int number);
  // Puts every held write on the disk. When that fails, the file keeps what
  // reached it and the rest is dropped, then the error is raised.
  void Flush();
  void CloseAll();
  bool IsOpen(int number) const;
  // True when both names exist and denote one file (a link, a path prefix,
  // a file system that ignores case). Opens and creates nothing.
  bool SameFile(const Bytes& a, const Bytes& b) const;

  // Tests: the `n`th write from now (1 is the next) and those after it are
  // lost as on a full disk, and the flush that would write them reports it;
  // the writes before it reach the disk. 0: no write fails.
  void FailWrite(int64_t n) { failAt_ = n > 0 ? writes_ + n : 0; }
  // Tests: the `n`th read from now fails as on a device that has gone.
  void FailRead(int64_t n) { failReadAt_ = n > 0 ? reads_ + n : 0; }
  // Tests: an open that may create a file is refused when the file exists,
  // as the system refuses it for another user's file in a sticky folder
  // (fs.protected_regular).
  void RefuseCreatingExistingFiles() { refuseCreatingExisting_ = true; }

 private:
  Opened OpenAs(const Bytes& name, int number, bool mustWrite, bool create);
  BinaryFile& Get(int number);
  void Write(int number, int32_t position, const uint8_t* bytes, int n);
  int folderFd_;
  std::shared_ptr<BinaryFile> files_[2];  // one object when both name one file
  int64_t writes_ = 0;
  int64_t failAt_ = 0;
  int64_t reads_ = 0;
  int64_t failReadAt_ = 0;
  bool refuseCreatingExisting_ = false;
};

}  // namespace dai
