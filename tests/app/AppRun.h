#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <string>

#ifndef MORGLET_APP_BINARY
#error "MORGLET_APP_BINARY names the built program"
#endif

namespace app::testing {

struct AppRun {
  int status = -1;     // the exit status; -1 when the program did not exit by itself
  std::string output;  // standard output and standard error
};

// Runs the built program with `arguments` (quoted as a shell would need them) and waits for it to end.
inline AppRun runApp(const std::string& arguments, const std::string& environment = "") {
  const std::string command = environment + " '" + MORGLET_APP_BINARY + "' " + arguments + " 2>&1";
  AppRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace app::testing
