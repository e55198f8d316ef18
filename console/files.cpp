#include "console/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "console/platform_error.h"

namespace dai {

namespace {

constexpr int64_t kBlockSize = 4096;
// Longest run of held writes: larger than any conversion writes in one place.
constexpr size_t kRunMax = 1 << 17;

[[noreturn]] void Fail(ErrorNumber number, const std::string& what) { throw PlatformError(number, what); }

// The answers of an open that the file, its folder or the file system refuse
// (permission bits, an append-only or immutable file, a read-only mount, a
// running executable), as opposed to a name that cannot be opened at all.
bool Refused(int err) { return err == EACCES || err == EPERM || err == EROFS || err == ETXTBSY; }

ErrorNumber OpenErrorNumber(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
      return ErrorNumber::kPathNotFound;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
      return ErrorNumber::kBadFileName;
    case ENODEV:
    case ENXIO:
    case EIO:
      return ErrorNumber::kDiskNotReady;
    default:  // refused, a folder, a busy executable...
      return ErrorNumber::kPathFileAccessError;
  }
}

ErrorNumber WriteErrorNumber(int err) {
  return err == ENOSPC || err == EDQUOT || err == EFBIG ? ErrorNumber::kDiskFull : ErrorNumber::kDeviceIoError;
}

}  // namespace

class BinaryFile {
 public:
  BinaryFile(int fd, bool readable, bool writable, const struct stat& st)
      : fd_(fd), readable_(readable), writable_(writable), length_(st.st_size), diskLength_(st.st_size),
        device_(st.st_dev), inode_(st.st_ino) {}
  ~BinaryFile() {
    try {
      Flush();
    } catch (...) {
      // Closing at the end of the run must not throw; a failure to write was
      // reported by the flush that came before.
    }
    ::close(fd_);
  }
  BinaryFile(const BinaryFile&) = delete;
  BinaryFile& operator=(const BinaryFile&) = delete;

  bool Is(const struct stat& st) const { return st.st_dev == device_ && st.st_ino == inode_; }

  uint8_t ReadByte(int64_t offset) {
    if (!readable_) Fail(ErrorNumber::kBadFileMode, "file not open for reading");
    if (offset >= length_) return 0;
    const int64_t index = offset / kBlockSize;
    Block* block = Cached(index);
    if (!block) block = Load(index);
    return (*block)[offset % kBlockSize];
  }

  void WriteBytes(int64_t offset, const uint8_t* bytes, int n) {
    if (!writable_) Fail(ErrorNumber::kPathFileAccessError, "file not open for writing");
    // The run takes writes that start at or after the one before and touch
    // what it holds: on a failure the disk then holds the writes in order.
    const int64_t runEnd = runOffset_ + static_cast<int64_t>(run_.size());
    if (!run_.empty() && (offset < lastWrite_ || offset > runEnd || run_.size() >= kRunMax)) Flush();
    if (run_.empty()) runOffset_ = offset;
    lastWrite_ = offset;
    const auto at = static_cast<size_t>(offset - runOffset_);
    if (run_.size() < at + n) run_.resize(at + n);
    std::copy(bytes, bytes + n, run_.begin() + static_cast<std::ptrdiff_t>(at));
    for (int i = 0; i < n; ++i) {
      if (Block* block = Cached((offset + i) / kBlockSize)) (*block)[(offset + i) % kBlockSize] = bytes[i];
    }
    length_ = std::max(length_, offset + n);
  }

  int64_t Length() const { return length_; }

  void Empty() {
    if (!writable_) Fail(ErrorNumber::kPathFileAccessError, "file not open for writing");
    Flush();
    blocks_.clear();
    Forget();
    if (::ftruncate(fd_, 0) != 0) Fail(WriteErrorNumber(errno), std::strerror(errno));
    length_ = 0;
    diskLength_ = 0;
  }

  // Tests: the writes from now on are lost as on a full disk, which the next
  // flush reports; those before go to the disk now.
  void LoseWritesFromHere() {
    Flush();
    losing_ = true;
  }

  void Flush() {
    if (losing_) {
      losing_ = false;
      DropHeldWrites();
      Fail(ErrorNumber::kDiskFull, "no space left (test)");
    }
    if (run_.empty()) return;
    const uint8_t* bytes = run_.data();
    size_t n = run_.size();
    int64_t offset = runOffset_;
    while (n > 0) {
      const ssize_t done = ::pwrite(fd_, bytes, n, offset);
      if (done < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (done <= 0) {
        const int err = done < 0 ? errno : ENOSPC;
        DropHeldWrites();
        Fail(WriteErrorNumber(err), std::strerror(err));
      }
      bytes += done;
      n -= static_cast<size_t>(done);
      offset += done;
    }
    diskLength_ = std::max(diskLength_, offset);
    run_.clear();
  }

 private:
  using Block = std::vector<uint8_t>;

  // The block at `index` when it is in the cache; the conversions walk
  // through a file byte after byte, so most calls ask for the last one again.
  Block* Cached(int64_t index) {
    if (index != memoIndex_) {
      const auto it = blocks_.find(index);
      memoIndex_ = index;
      memoBlock_ = it == blocks_.end() ? nullptr : &it->second;
    }
    return memoBlock_;
  }

  Block* Load(int64_t index) {
    Block block(kBlockSize, 0);
    const int64_t start = index * kBlockSize;
    // What the disk holds of the block, up to its end; an interrupted read is
    // asked again, as a write is.
    for (int64_t got = 0; start + got < diskLength_ && got < kBlockSize;) {
      const ssize_t n = ::pread(fd_, block.data() + got, static_cast<size_t>(kBlockSize - got), start + got);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n < 0) Fail(ErrorNumber::kDeviceIoError, std::strerror(errno));
      if (n == 0) break;  // the file was cut short by someone else
      got += n;
    }
    // Held writes are newer than the disk.
    const int64_t runEnd = runOffset_ + static_cast<int64_t>(run_.size());
    const int64_t from = std::max(start, runOffset_), to = std::min(start + kBlockSize, runEnd);
    if (from < to) {
      std::copy(run_.begin() + (from - runOffset_), run_.begin() + (to - runOffset_), block.begin() + (from - start));
    }
    Block* added = &blocks_.insert_or_assign(index, std::move(block)).first->second;
    memoIndex_ = index;
    memoBlock_ = added;  // map entries keep their address until erased
    return added;
  }

  void Forget() {
    memoIndex_ = -1;
    memoBlock_ = nullptr;
  }

  // After a failed write: what the disk holds is all there is.
  void DropHeldWrites() {
    run_.clear();
    blocks_.clear();
    Forget();
    struct stat st;
    diskLength_ = ::fstat(fd_, &st) == 0 ? st.st_size : diskLength_;
    length_ = diskLength_;
  }

  int fd_;
  bool readable_;
  bool writable_;
  int64_t length_;      // as the converter sees it, held writes included
  int64_t diskLength_;  // what the disk holds; blocks past it start as zeros
  dev_t device_;
  ino_t inode_;
  std::unordered_map<int64_t, Block> blocks_;
  int64_t memoIndex_ = -1;
  Block* memoBlock_ = nullptr;
  int64_t runOffset_ = 0;  // the held writes: run_ from this offset on
  int64_t lastWrite_ = 0;  // where the last held write started
  std::vector<uint8_t> run_;
  bool losing_ = false;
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

Opened FileTable::Open(const Bytes& name, int number, bool mustWrite) {
  return OpenAs(name, number, mustWrite, true);
}

Opened FileTable::OpenExisting(const Bytes& name, int number) { return OpenAs(name, number, false, false); }

Opened FileTable::OpenAs(const Bytes& name, int number, bool mustWrite, bool create) {
  if (number < 1 || number > 2) Fail(ErrorNumber::kBadFileNameOrNumber, "bad file number");
  if (files_[number - 1]) Fail(ErrorNumber::kFileAlreadyOpen, "file already open");
  if (name.empty()) Fail(ErrorNumber::kBadFileName, "empty file name");
  for (char b : name) {
    // Control characters cannot stand in a file name.
    if (static_cast<uint8_t>(b) < 0x20) Fail(ErrorNumber::kBadFileName, "control character in file name");
  }
  const std::string path = Cp437ToUtf8(name);
  // Non-blocking, so that a pipe or a device is found without waiting on it.
  constexpr int kFlags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  auto open = [&](const std::string& at, int flags) {
    if (refuseCreatingExisting_ && (flags & O_CREAT) && ::faccessat(folderFd_, at.c_str(), F_OK, 0) == 0) {
      errno = EACCES;
      return -1;
    }
    return ::openat(folderFd_, at.c_str(), flags | kFlags, 0666);
  };
  bool readable = true, writable = true;
  // An existing file is never opened with O_CREAT: in a sticky folder the
  // system refuses that for another user's file that plain O_RDWR opens.
  int fd = open(path, O_RDWR);
  if (fd < 0 && errno == ENOENT && !create) {
    // Missing, and left so; but a folder that is not there is the error it
    // is now, before any other file is touched.
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos) {
      const int folder = open(path.substr(0, slash + 1), O_PATH | O_DIRECTORY);
      if (folder < 0) Fail(OpenErrorNumber(errno), std::strerror(errno));
      ::close(folder);
    }
    return Opened::kMissing;
  }
  if (fd < 0 && errno == ENOENT) {
    fd = open(path, O_RDWR | O_CREAT | O_EXCL);
    // A dangling link, whose target is then created as the name would be.
    if (fd < 0 && errno == EEXIST) fd = open(path, O_RDWR | O_CREAT);
    if (fd < 0 && Refused(errno)) return Opened::kCreateRefused;
  } else if (fd < 0 && Refused(errno)) {
    writable = false;
    fd = open(path, O_RDONLY);
    if (fd < 0 && Refused(errno)) {
      readable = false;
      writable = true;
      fd = open(path, O_WRONLY);
    }
    // Refused whichever way it was asked for.
    if (fd < 0 && Refused(errno) && mustWrite) return Opened::kWriteRefused;
  }
  if (fd < 0) Fail(OpenErrorNumber(errno), std::strerror(errno));
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    // Folders, devices and pipes are not files the converter can work on.
    ::close(fd);
    Fail(ErrorNumber::kPathFileAccessError, "not a regular file");
  }
  if (mustWrite && !writable) {
    ::close(fd);
    return Opened::kWriteRefused;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // The same file under both numbers shares one cache, so that each number
  // sees what the other wrote.
  const auto& other = files_[2 - number];
  if (other && other->Is(st)) {
    ::close(fd);
    files_[number - 1] = other;
    return Opened::kYes;
  }
  files_[number - 1] = std::make_shared<BinaryFile>(fd, readable, writable, st);
  return Opened::kYes;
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
  if (++reads_ == failReadAt_) Fail(ErrorNumber::kDeviceIoError, "input/output error (test)");
  const uint16_t value = static_cast<uint16_t>(file.ReadByte(at) | (file.ReadByte(at + 1) << 8));
  return static_cast<int16_t>(value);
}

void FileTable::Write(int number, int32_t position, const uint8_t* bytes, int n) {
  BinaryFile& file = Get(number);
  const int64_t at = Offset(position);
  if (++writes_ == failAt_) file.LoseWritesFromHere();
  file.WriteBytes(at, bytes, n);
}

void FileTable::Write16(int number, int32_t position, int16_t value) {
  const auto v = static_cast<uint16_t>(value);
  const uint8_t bytes[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
  Write(number, position, bytes, 2);
}

void FileTable::Write32(int number, int32_t position, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  const uint8_t bytes[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                            static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
  Write(number, position, bytes, 4);
}

void FileTable::Write8(int number, int32_t position, uint8_t value) { Write(number, position, &value, 1); }

int32_t FileTable::Length(int number) {
  const int64_t length = Get(number).Length();
  return length > INT32_MAX ? INT32_MAX : static_cast<int32_t>(length);
}

void FileTable::Empty(int number) { Get(number).Empty(); }

namespace {
// Flushes each open file (once when both numbers share one), going on after a
// failure; returns the first one.
std::exception_ptr FlushEach(std::shared_ptr<BinaryFile> (&files)[2]) {
  std::exception_ptr failure;
  for (int i = 0; i < 2; ++i) {
    if (!files[i] || (i == 1 && files[1] == files[0])) continue;
    try {
      files[i]->Flush();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  return failure;
}
}  // namespace

void FileTable::Flush() {
  if (const auto failure = FlushEach(files_)) std::rethrow_exception(failure);
}

void FileTable::CloseAll() {
  // Both files are closed even when writing one fails; the failure is then
  // reported.
  const auto failure = FlushEach(files_);
  files_[0].reset();
  files_[1].reset();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace dai
