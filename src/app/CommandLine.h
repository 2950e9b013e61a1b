#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "platform/system/DeviceInfo.h"

namespace app {

// What the app was asked to do on its command line.
struct CommandLine {
  bool headless = false;
  std::optional<std::string> dataDir;    // default: the user's data folder
  std::optional<std::string> resources;  // default: the resource tree of the build
  std::optional<std::uint64_t> seed;
  std::optional<double> runFor;               // virtual milliseconds headless, wall-clock ones in a window
  std::optional<std::string> screenshots;     // folder for a PNG at each scene change and at the end
  int windowWidth = 960, windowHeight = 640;  // the window, or the screen of a headless run
  bool debug = false;
  bool help = false;
  bool version = false;
  bool fullscreen = false;            // the window fills the screen (F11 switches)
  bool autoplay = false;              // play the built-in story by itself to its end
  std::optional<std::string> locale;  // the device's locale, "ll_CC"
  bool gallery = false;               // open the gallery in place of the story selector
  bool backKey = false;               // switch the back-key handling on
};

// The parsed command line, or the reason it could not be parsed.
std::variant<CommandLine, std::string> parseCommandLine(int argc, const char* const* argv);

std::string usageText();

// A locale "ll_CC" as the device's language preferences: UI and preferred language "ll-CC",
// locale language "ll" and country "CC".
void applyLocale(const std::string& locale, platform::DeviceInfo& device);

// $XDG_DATA_HOME/morglet-dazer, else ~/.local/share/morglet-dazer.
std::string defaultDataDir();
// $XDG_CACHE_HOME/morglet-dazer, else ~/.cache/morglet-dazer.
std::string defaultCacheDir();

}  // namespace app
