#pragma once
// Runs a piece of a test in a forked child, for what must not touch the test process itself:
// dropped privileges (root ignores file permissions, so "unwritable" needs an ordinary user) or a
// file-size limit that makes writes fail as on a full disk.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

namespace child_process {

constexpr uid_t kNobody = 65534;

// Hands `tree` to the user the child will run as, so it may change permissions there.
inline void GiveTree(const std::filesystem::path& tree) {
  if (geteuid() != 0) return;
  if (lchown(tree.c_str(), kNobody, kNobody) != 0) return;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(tree, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    [[maybe_unused]] int ignored = lchown(it->path().c_str(), kNobody, kNobody);
  }
}

// The child's exit status (the body's result, 0..255), or -1 when the child did not exit.
inline int Run(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) _exit(body());
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Runs `body` as an ordinary user owning `tree` (as the current user when that is not root).
inline int RunUnprivileged(const std::filesystem::path& tree, const std::function<int()>& body) {
  GiveTree(tree);
  return Run([&] {
    if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) return 99;
    return body();
  });
}

// Runs `body` where no file may grow beyond `bytes`: writes past it fail as on a full disk.
inline int RunWithFileSizeLimit(rlim_t bytes, const std::function<int()>& body) {
  return Run([&] {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 98;
    return body();
  });
}

}  // namespace child_process
