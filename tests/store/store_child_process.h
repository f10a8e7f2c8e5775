#pragma once
// Other running copies for store tests: a forked child that runs a body (as "nobody" when asked, since the
// tests run as root in CI and root is not stopped by file modes) and sends back what it wrote, and a pipe
// barrier between processes.
#include "platform/core/Log.h"

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

constexpr uid_t kNobody = 65534;

// Runs `body` in a child process and returns what it wrote, plus its exit status when that is not 0.
inline std::string InChild(const std::function<std::string()>& body, bool asNobody) {
  int fds[2];
  if (pipe(fds) != 0) return "pipe failed";
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    if (asNobody && geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(3);
    engine::log::Clear();
    const std::string report = body();
    const ssize_t written = write(fds[1], report.data(), report.size());
    _exit(written == static_cast<ssize_t>(report.size()) ? 0 : 4);
  }
  close(fds[1]);
  std::string report;
  char buffer[512];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) report.append(buffer, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += " [child status " + std::to_string(status) + "]";
  return report;
}

// Waits until `fd` is closed by the other end (a barrier for forked children).
inline void AwaitClose(int fd) {
  char byte;
  while (read(fd, &byte, 1) > 0) {
  }
}
