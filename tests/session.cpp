#include "tests/session.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "app/run_frame.h"

namespace dai::test {

namespace {
void RemoveTree(const std::string& path) {
  if (DIR* dir = ::opendir(path.c_str())) {
    while (dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      const std::string child = path + "/" + name;
      struct stat st;
      if (::lstat(child.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        ::chmod(child.c_str(), 0700);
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
  return ::fstatat(fd_, name.c_str(), &st, 0) == 0;
}

Session::Session() : files(folder.fd()), state(console, files) {}

Session::~Session() {
  if (thread_.joinable()) {
    console.Abort();
    thread_.join();
  }
}

void Session::Start() {
  thread_ = std::thread([this] { RunConverter(state); });
  Idle();
}

void Session::Idle() { ASSERT_TRUE(console.WaitIdle()) << "the converter did not come back to a key wait"; }

void Session::Key(const Bytes& key) {
  while (!console.PushKey(key)) std::this_thread::yield();
  Idle();
}

void Session::Type(std::string_view utf8) {
  for (char b : Utf8ToCp437(utf8)) {
    while (!console.PushKey(Bytes(1, b))) std::this_thread::yield();
  }
  Idle();
}

std::string Session::Row(int r) {
  const Page p = page();
  Bytes bytes;
  for (int c = 1; c <= kColumns; ++c) bytes += static_cast<char>(p.at(r, c).ch);
  while (!bytes.empty() && bytes.back() == ' ') bytes.pop_back();
  return Cp437ToUtf8(bytes);
}

std::string Session::CellColours(int r, int c) {
  const Cell cell = page().at(r, c);
  return std::to_string(cell.fg) + "/" + std::to_string(cell.bg);
}

std::string Session::Colours(int r) {
  const Page p = page();
  std::string out;
  int first = 1;
  for (int c = 2; c <= kColumns + 1; ++c) {
    if (c <= kColumns && p.at(r, c).fg == p.at(r, first).fg && p.at(r, c).bg == p.at(r, first).bg) continue;
    const std::string colours = std::to_string(p.at(r, first).fg) + "/" + std::to_string(p.at(r, first).bg);
    if (first == 1 && c == kColumns + 1) return colours;
    if (!out.empty()) out += ' ';
    out += colours + ":" + std::to_string(first) + "-" + std::to_string(c - 1);
    first = c;
  }
  return out;
}

}  // namespace dai::test
