/*
 * Creates a uniquely named directory, keeps a descriptor open on it and deletes the whole tree on
 * destruction. The file operations resolve relative names against that descriptor, so the
 * process's current directory does not affect them, while the final removal goes by the stored
 * path.
 */
#include "tests/temp_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace dai::test {

namespace {
void RemoveTree(const std::string& path) {
  if (DIR* dir = ::opendir(path.c_str())) {
    while (dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      const std::string child = path + "/" + name;
      struct stat st;
      // lstat does not follow links: a symbolic link to a directory is unlinked itself, and its
      // target's contents stay untouched.
      if (::lstat(child.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        ::chmod(child.c_str(), 0700);
        // Mode 0700 comes first because an ordinary user cannot list or empty a directory whose
        // permission bits were taken away.
        RemoveTree(child);
      } else {
        ::unlink(child.c_str());
      }
    }
    ::closedir(dir);
  }
  ::rmdir(path.c_str());
}
}  // namespace

TempFolder::TempFolder() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/daiconv-XXXXXX";
  // mkdtemp overwrites the six X's in place, so `pattern` holds the real name afterwards.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  fd_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

TempFolder::~TempFolder() {
  ::close(fd_);
  RemoveTree(path_);
}

void TempFolder::Write(const std::string& name, std::string_view bytes) const {
  const int fd = ::openat(fd_, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  // A short write counts as a failure too.
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    throw std::runtime_error("cannot write " + name);
  }
  ::close(fd);
}

std::string TempFolder::Read(const std::string& name) const {
  const int fd = ::openat(fd_, name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot read " + name);
  std::string out;
  char buffer[65536];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<size_t>(n));
  ::close(fd);
  return out;
}

bool TempFolder::Exists(const std::string& name) const {
  struct stat st;
  // Flags 0 follow symbolic links, so a dangling link counts as absent.
  return ::fstatat(fd_, name.c_str(), &st, 0) == 0;
}

void TempFolder::Remove(const std::string& name) const { ::unlinkat(fd_, name.c_str(), 0); }

bool TempFolder::SetAppendOnly(const std::string& name, bool on) const {
  const int fd = ::openat(fd_, name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = on ? flags | FS_APPEND_FL : flags & ~FS_APPEND_FL;
  // Skipped when the flags could not be read; otherwise the file's other flags are written back
  // unchanged.
  done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  ::close(fd);
  return done;
}

}  // namespace dai::test
