/*
 * Runs the checks in place, or when root in a forked child, because a process that gives up root
 * this way cannot take it back; the child's result returns as text through a pipe.
 */
#include "tests/ordinary_user.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dai::test {

void AsOrdinaryUser(const TempFolder& folder, const std::function<std::string()>& checks) {
  if (::geteuid() != 0) {
    const std::string failed = checks();
    EXPECT_EQ(failed, "");
    return;
  }
  ::fchmod(folder.fd(), 0777);
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipeFds[0]);
    std::string failed;
    // The order matters: after setuid the child may no longer change its groups.
    if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) {
      failed = "skip";
    } else {
      failed = checks();
    }
    if (!failed.empty() && ::write(pipeFds[1], failed.data(), failed.size()) < 0) _exit(2);
    _exit(0);
  }
  ::close(pipeFds[1]);
  std::string failed;
  char buffer[4096];
  // Draining the pipe before waitpid lets a child with a long message finish writing; end of file
  // comes once the child's write end is closed too.
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) failed.append(buffer, static_cast<size_t>(n));
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child process failed";
  if (failed == "skip") GTEST_SKIP() << "running as root and cannot become an ordinary user";
  EXPECT_EQ(failed, "");
}

}  // namespace dai::test
