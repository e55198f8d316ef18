#include "console/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "console/platform_error.h"

namespace dai {

namespace {

constexpr int64_t kBlockSize = 4096;
// Longest run of adjacent bytes held back for a file opened for writing only.
constexpr size_t kRunMax = 65536;

[[noreturn]] void Fail(ErrorNumber number, const std::string& what) { throw PlatformError(number, what); }

ErrorNumber OpenErrorNumber(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
      return ErrorNumber::kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
      return ErrorNumber::kPathFileAccessError;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
      return ErrorNumber::kBadFileName;
    case ENODEV:
    case ENXIO:
    case EIO:
      return ErrorNumber::kDiskNotReady;
    default:
      return ErrorNumber::kPathFileAccessError;
  }
}

// pwrite of all n bytes, resumed after a short write or a signal.
void WriteAll(int fd, const uint8_t* bytes, size_t n, int64_t offset) {
  while (n > 0) {
    const ssize_t done = ::pwrite(fd, bytes, n, offset);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) Fail(ErrorNumber::kDeviceIoError, done < 0 ? std::strerror(errno) : "nothing written");
    bytes += done;
    n -= static_cast<size_t>(done);
    offset += done;
  }
}

}  // namespace

class BinaryFile {
 public:
  BinaryFile(int fd, bool readable, bool writable, const struct stat& st)
      : fd_(fd), readable_(readable), writable_(writable), length_(st.st_size), diskLength_(st.st_size),
        device_(st.st_dev), inode_(st.st_ino) {}
  bool Is(const struct stat& st) const { return st.st_dev == device_ && st.st_ino == inode_; }
  ~BinaryFile() {
    try {
      Flush();
    } catch (...) {
      // Closing at the end of the run must not throw; what could not be
      // written was reported by the close that the run frame made first.
    }
    ::close(fd_);
  }

  uint8_t ReadByte(int64_t offset) {
    if (!readable_) Fail(ErrorNumber::kBadFileMode, "file not open for reading");
    if (offset >= length_) return 0;
    return BlockFor(offset).data[offset % kBlockSize];
  }

  void WriteBytes(int64_t offset, const uint8_t* bytes, int n) {
    if (!writable_) Fail(ErrorNumber::kPathFileAccessError, "file not open for writing");
    if (!readable_) {
      // A write-only file cannot be read back into blocks. The conversions
      // write byte after byte, so adjacent writes are gathered into one run
      // that goes to the disk when a write lands elsewhere.
      const auto runEnd = runOffset_ + static_cast<int64_t>(run_.size());
      if (!run_.empty() && (offset < runOffset_ || offset > runEnd || run_.size() >= kRunMax)) FlushRun();
      if (run_.empty()) runOffset_ = offset;
      const auto at = static_cast<size_t>(offset - runOffset_);
      if (run_.size() < at + n) run_.resize(at + n);
      std::copy(bytes, bytes + n, run_.begin() + static_cast<std::ptrdiff_t>(at));
      length_ = std::max(length_, offset + n);
      return;
    }
    for (int i = 0; i < n; ++i) {
      const int64_t at = offset + i;
      Block& block = BlockFor(at);
      const int inside = static_cast<int>(at % kBlockSize);
      block.data[inside] = bytes[i];
      block.dirtyFrom = std::min(block.dirtyFrom, inside);
      block.dirtyTo = std::max(block.dirtyTo, inside + 1);
    }
    length_ = std::max(length_, offset + n);
  }

  int64_t Length() const { return length_; }

  void Empty() {
    if (!writable_) Fail(ErrorNumber::kPathFileAccessError, "file not open for writing");
    blocks_.clear();
    lastBlock_ = nullptr;
    run_.clear();
    if (::ftruncate(fd_, 0) != 0) Fail(ErrorNumber::kDeviceIoError, std::strerror(errno));
    length_ = 0;
    diskLength_ = 0;
  }

  void Flush() {
    FlushRun();
    for (auto& [index, block] : blocks_) {
      if (block.dirtyFrom >= block.dirtyTo) continue;
      const int64_t at = index * kBlockSize + block.dirtyFrom;
      const int n = block.dirtyTo - block.dirtyFrom;
      WriteAll(fd_, block.data.data() + block.dirtyFrom, static_cast<size_t>(n), at);
      block.dirtyFrom = kBlockSize;
      block.dirtyTo = 0;
    }
    diskLength_ = length_;
  }

 private:
  struct Block {
    std::vector<uint8_t> data = std::vector<uint8_t>(kBlockSize, 0);
    int dirtyFrom = kBlockSize;
    int dirtyTo = 0;
  };

  void FlushRun() {
    if (run_.empty()) return;
    WriteAll(fd_, run_.data(), run_.size(), runOffset_);
    diskLength_ = std::max(diskLength_, runOffset_ + static_cast<int64_t>(run_.size()));
    run_.clear();
  }

  Block& BlockFor(int64_t offset) {
    const int64_t index = offset / kBlockSize;
    // The conversions walk through a file byte after byte: most accesses fall
    // in the block of the one before.
    if (lastBlock_ && index == lastIndex_) return *lastBlock_;
    auto [it, added] = blocks_.try_emplace(index);
    if (added && readable_ && index * kBlockSize < diskLength_) {
      const ssize_t got = ::pread(fd_, it->second.data.data(), kBlockSize, index * kBlockSize);
      if (got < 0) {
        blocks_.erase(it);
        Fail(ErrorNumber::kDeviceIoError, std::strerror(errno));
      }
    }
    lastIndex_ = index;
    lastBlock_ = &it->second;  // map entries keep their address until erased
    return it->second;
  }

  int fd_;
  bool readable_;
  bool writable_;
  int64_t length_;      // as the converter sees it, writes included
  int64_t diskLength_;  // what the disk holds; blocks past it start as zeros
  dev_t device_;
  ino_t inode_;
  std::unordered_map<int64_t, Block> blocks_;
  int64_t lastIndex_ = -1;
  Block* lastBlock_ = nullptr;
  int64_t runOffset_ = 0;  // the run of a write-only file
  std::vector<uint8_t> run_;
};

FileTable::FileTable(int folderFd) : folderFd_(folderFd) {}
FileTable::~FileTable() = default;

bool FileTable::IsOpen(int number) const {
  return number >= 1 && number <= 2 && files_[number - 1] != nullptr;
}

BinaryFile& FileTable::Get(int number) {
  if (!IsOpen(number)) Fail(ErrorNumber::kBadFileNameOrNumber, "file not open");
  return *files_[number - 1];
}

void FileTable::Open(const Bytes& name, int number) {
  if (number < 1 || number > 2) Fail(ErrorNumber::kBadFileNameOrNumber, "bad file number");
  if (files_[number - 1]) Fail(ErrorNumber::kFileAlreadyOpen, "file already open");
  if (name.empty()) Fail(ErrorNumber::kBadFileName, "empty file name");
  for (char b : name) {
    // Control characters cannot stand in a file name.
    if (static_cast<uint8_t>(b) < 0x20) Fail(ErrorNumber::kBadFileName, "control character in file name");
  }
  const std::string path = Cp437ToUtf8(name);
  bool readable = true, writable = true;
  int fd = ::openat(folderFd_, path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    const int refused = errno;
    writable = false;
    fd = ::openat(folderFd_, path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && (errno == EACCES || errno == EPERM)) {
      readable = false;
      writable = true;
      fd = ::openat(folderFd_, path.c_str(), O_WRONLY | O_CLOEXEC);
    }
    // A missing file that could not be created: the refusal is the error.
    if (fd < 0 && errno == ENOENT) errno = refused;
  }
  if (fd < 0) Fail(OpenErrorNumber(errno), std::strerror(errno));
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    // Folders, devices and pipes are not files the converter can work on.
    ::close(fd);
    Fail(ErrorNumber::kPathFileAccessError, "not a regular file");
  }
  // The same file under both numbers shares one cache, so that each number
  // sees what the other wrote.
  const auto& other = files_[2 - number];
  if (other && other->Is(st)) {
    ::close(fd);
    files_[number - 1] = other;
    return;
  }
  files_[number - 1] = std::make_shared<BinaryFile>(fd, readable, writable, st);
}

bool FileTable::SameFile(const Bytes& a, const Bytes& b) const {
  struct stat sa, sb;
  if (::fstatat(folderFd_, Cp437ToUtf8(a).c_str(), &sa, 0) != 0) return false;
  if (::fstatat(folderFd_, Cp437ToUtf8(b).c_str(), &sb, 0) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

namespace {
int64_t Offset(int32_t position) {
  if (position < 1) Fail(ErrorNumber::kBadRecordNumber, "file position below 1");
  return static_cast<int64_t>(position) - 1;
}
}  // namespace

int16_t FileTable::Read16(int number, int32_t position) {
  BinaryFile& file = Get(number);
  const int64_t at = Offset(position);
  const uint16_t value = static_cast<uint16_t>(file.ReadByte(at) | (file.ReadByte(at + 1) << 8));
  return static_cast<int16_t>(value);
}

void FileTable::Write16(int number, int32_t position, int16_t value) {
  BinaryFile& file = Get(number);
  const auto v = static_cast<uint16_t>(value);
  const uint8_t bytes[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
  file.WriteBytes(Offset(position), bytes, 2);
}

void FileTable::Write32(int number, int32_t position, int32_t value) {
  BinaryFile& file = Get(number);
  const auto v = static_cast<uint32_t>(value);
  const uint8_t bytes[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                            static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
  file.WriteBytes(Offset(position), bytes, 4);
}

int32_t FileTable::Length(int number) {
  const int64_t length = Get(number).Length();
  return length > INT32_MAX ? INT32_MAX : static_cast<int32_t>(length);
}

void FileTable::Empty(int number) { Get(number).Empty(); }

void FileTable::CloseAll() {
  // Both files are closed even when writing one back fails; the failure is
  // then reported.
  std::exception_ptr failure;
  for (auto& file : files_) {
    if (!file) continue;
    try {
      file->Flush();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
    file.reset();
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace dai
