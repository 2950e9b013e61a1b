#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/services/SystemBackend.h"

namespace platform {

class Runtime;

// The platform's font names; the font table maps them to font files.
inline constexpr std::string_view systemFont = "native.systemFont";
inline constexpr std::string_view systemFontBold = "native.systemFontBold";

struct BackupMarkResult {
  bool ok = false;
  std::string error;  // set when not ok
};

// What the app asks of the operating system. The rules live here; the backend does what only the
// device can do.
class SystemServices {
 public:
  SystemServices(Runtime& runtime, std::unique_ptr<SystemBackend> backend);

  // False, with a log line, for an address without a scheme; otherwise the device's answer.
  bool openURL(const std::string& url);
  // On: the screen may dim and lock as usual.
  void setIdleTimer(bool enabled);
  void vibrate();
  void setStatusBarHidden(bool hidden);
  void exitApp();

  // Marks a file (a full path) so that cloud backups leave it out.
  BackupMarkResult setExcludeFromBackup(const std::string& path);

  // The heap in use by the process, in kB.
  double memoryInUseKB() const;
  // Texture memory in use, in bytes, as the renderer last reported it.
  std::uint64_t textureMemoryUsed() const { return textureMemory_; }
  void reportTextureMemory(std::uint64_t bytes) { textureMemory_ = bytes; }

  SystemBackend& backend() { return *backend_; }

 private:
  Runtime& runtime_;
  std::unique_ptr<SystemBackend> backend_;
  std::uint64_t textureMemory_ = 0;
};

// The current runtime's services; a runtime without its own gets the headless backend.
SystemServices& services();
// Gives the current runtime services on another backend.
SystemServices& installSystemBackend(std::unique_ptr<SystemBackend> backend);

}  // namespace platform
