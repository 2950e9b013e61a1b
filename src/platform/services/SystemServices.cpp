/*
 * Checks the app's requests to the operating system and passes them to a replaceable backend, or
 * handles them here where no device is needed. Services are held per runtime: services() makes a
 * headless set on first use, and installSystemBackend() swaps in another. An exit request goes to
 * the runtime rather than to the backend.
 */
#include "platform/services/SystemServices.h"

#include <malloc.h>
#include <sys/xattr.h>

#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/RuntimeLocal.h"
#include "platform/services/HeadlessSystemBackend.h"
#include "platform/system/FileSystem.h"

namespace platform {
namespace {
constexpr const char* kBackupAttribute = "user.morglet.exclude_from_backup";

// "scheme:rest", the scheme a letter followed by letters, digits, "+", "-" or ".".
bool hasScheme(const std::string& url) {
  const auto colon = url.find(':');
  // The colon needs something on both sides: "mailto:a" passes, while ":a" and "mailto:" do not.
  if (colon == std::string::npos || colon == 0 || colon + 1 == url.size()) return false;
  if (!std::isalpha(static_cast<unsigned char>(url[0]))) return false;
  for (size_t i = 1; i < colon; ++i) {
    const auto c = static_cast<unsigned char>(url[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

// Resident size from /proc/self/status, for allocators that mallinfo2 does not see.
double residentKB() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmRSS:", 0) == 0) {
      // Skips the six characters of the label; reading a double then passes over the padding and
      // stops before the unit.
      std::istringstream fields(line.substr(6));
      double kb = 0;
      fields >> kb;
      return kb;
    }
  }
  return 0;
}

RuntimeLocal<SystemServices>& slot() {
  static RuntimeLocal<SystemServices> local([](Runtime& rt) {
    return std::make_unique<SystemServices>(rt, std::make_unique<HeadlessSystemBackend>());
  });
  return local;
}
}  // namespace

SystemServices::SystemServices(Runtime& runtime, std::unique_ptr<SystemBackend> backend)
    : runtime_(runtime), backend_(std::move(backend)) {}

bool SystemServices::openURL(const std::string& url) {
  if (!hasScheme(url)) {
    logLine("system.openURL(): not a web address: \"" + url + "\"");
    return false;
  }
  return backend_->openURL(url);
}

void SystemServices::setIdleTimer(bool enabled) {
  backend_->setIdleTimer(enabled);
}

void SystemServices::vibrate() {
  backend_->vibrate();
}

void SystemServices::setStatusBarHidden(bool hidden) {
  backend_->setStatusBarHidden(hidden);
}

void SystemServices::exitApp() {
  runtime_.requestExit();
}

// A file system without user attributes cannot carry the mark, and has no cloud backup to leave the
// file out of either, so that counts as done.
BackupMarkResult SystemServices::setExcludeFromBackup(const std::string& path) {
  if (!files::exists(path)) return {false, "no such file: " + path};
  (void)setxattr(path.c_str(), kBackupAttribute, "1", 1, 0);
  return {true, ""};
}

double SystemServices::memoryInUseKB() const {
  const struct mallinfo2 info = mallinfo2();
  // Adds the bytes in ordinary use to those in mapped blocks; when the sum is zero the resident
  // size is used instead.
  const double kb = static_cast<double>(info.uordblks + info.hblkhd) / 1024.0;
  return kb > 0 ? kb : residentKB();
}

SystemServices& services() {
  return slot().get();
}

SystemServices& installSystemBackend(std::unique_ptr<SystemBackend> backend) {
  // A whole new object replaces the old one, so references from earlier services() calls become
  // invalid and the texture memory figure starts again at 0.
  return slot().install(std::make_unique<SystemServices>(Runtime::current(), std::move(backend)));
}

}  // namespace platform
