#include "platform/system/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

namespace platform {

using Clock = std::chrono::steady_clock;

FileLock::FileLock(const std::string& lockFile, std::chrono::milliseconds wait) {
  if (open(lockFile)) waitForTurn(wait);
}

FileLock::~FileLock() {
  // Closing the last descriptor of the lock file lets the lock go.
  if (fd_ >= 0) ::close(fd_);
}

bool FileLock::open(const std::string& lockFile) {
  // Never blocks on a FIFO and never follows a link that someone put in the lock file's place.
  fd_ = ::open(lockFile.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    problem_ = errno == ELOOP ? "the lock file is a symbolic link" : std::strerror(errno);
    return false;
  }
  struct stat info {};
  if (::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode)) return true;
  problem_ = "the lock file is not a regular file";
  ::close(fd_);
  fd_ = -1;
  return false;
}

// Tries again and again rather than blocking, so that the wait has an end. The pauses stay short: a
// peer holds the lock for a fraction of a millisecond, and one that takes it again at once must not
// starve a waiter that sleeps long.
void FileLock::waitForTurn(std::chrono::milliseconds wait) {
  using std::chrono::microseconds;
  const auto deadline = Clock::now() + wait;
  auto pause = microseconds(50);
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) {
      problem_ = std::strerror(errno);
    } else if (Clock::now() >= deadline) {
      timedOut_ = true;
      problem_ = "another process held it for longer than " + std::to_string(wait.count()) + " ms";
    } else {
      std::this_thread::sleep_for(pause);
      pause = std::min(pause * 2, microseconds(1000));
      continue;
    }
    ::close(fd_);
    fd_ = -1;
    return;
  }
}

}  // namespace platform
