#include "platform/sdl/DesktopSystemBackend.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <csignal>

#include "platform/core/Log.h"

extern char** environ;

namespace platform::sdl {
namespace {

// Only what a person's browser or mail program should open: never a local file or a command.
bool isOpenableAddress(const std::string& url) {
  for (const char* scheme : {"http://", "https://", "mailto:"}) {
    if (url.rfind(scheme, 0) == 0) return url.find_first_of("\n\r") == std::string::npos;
  }
  return false;
}

}  // namespace

bool launchDetached(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // Children are not waited for; let the system reap them.
  std::signal(SIGCHLD, SIG_IGN);
  pid_t pid = 0;
  return posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) == 0;
}

bool DesktopSystemBackend::openURL(const std::string& url) {
  if (!isOpenableAddress(url)) {
    logLine("system: refused to open an address that is not a web or mail address");
    return false;
  }
  if (!launchDetached("xdg-open", {url})) {
    logLine("system: no desktop opener (xdg-open) to open the address");
    return false;
  }
  return true;
}

void DesktopSystemBackend::setIdleTimer(bool enabled) {
  if (enabled)
    SDL_EnableScreenSaver();
  else
    SDL_DisableScreenSaver();
}

}  // namespace platform::sdl
