/*
 * Runs other programs and provides scratch folders. runProgram starts a child with its stdout on a
 * pipe, reads that pipe to the end, then collects the exit status, so the caller gets either the
 * full text or a ToolError.
 */
#include "process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "tool_error.h"

extern char** environ;

namespace morglet::voice {

namespace {

std::string readAll(int fd) {
  std::string out;
  char buffer[4096];
  // End of file, a read of 0, ends the loop. An interrupted read is retried, and another error
  // keeps what came before it.
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    out.append(buffer, size_t(n));
  }
  return out;
}

}  // namespace

std::string runProgram(const std::vector<std::string>& argv, bool keepStderr) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) throw ToolError("cannot make a pipe for " + argv.at(0));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  if (!keepStderr) posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // The pointers borrow argv's strings, which outlive the spawn call.
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held this write end open, readAll would never reach end of file.
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    throw ToolError("cannot start " + argv[0]);
  }
  // Reading comes before waiting: a child that fills the pipe blocks until someone drains it.
  std::string out = readAll(pipeFds[0]);
  close(pipeFds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Death by a signal counts as failure too.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw ToolError(argv[0] + " failed");
  return out;
}

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "morglet-voice-XXXXXX").string();
  // mkdtemp fills in the X's in place.
  if (!mkdtemp(pattern.data())) throw ToolError("cannot make a temporary folder");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  // With an error code remove_all reports failure without throwing from the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace morglet::voice
