#pragma once
#include <chrono>
#include <string>

namespace platform {

// An advisory lock shared with other processes, held on a lock file while the object lives, so that
// processes that read, change and write one file take turns. The wait for a peer is bounded, so that
// a stopped peer cannot hang the caller's thread; without the lock the caller decides what to do.
class FileLock {
 public:
  FileLock(const std::string& lockFile, std::chrono::milliseconds wait);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool held() const { return fd_ >= 0; }
  // Why the lock is not held: the lock file cannot be opened, or a peer kept it past the wait.
  const std::string& problem() const { return problem_; }
  bool timedOut() const { return timedOut_; }

 private:
  bool open(const std::string& lockFile);
  void waitForTurn(std::chrono::milliseconds wait);

  int fd_ = -1;
  std::string problem_;
  bool timedOut_ = false;
};

}  // namespace platform
