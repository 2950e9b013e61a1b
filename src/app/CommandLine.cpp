/*
 * Turns the program's arguments into a CommandLine, or into one message for the user.
 * parseCommandLine walks the arguments once and hands values to small strict parsers that accept a
 * text only as a whole. The remaining functions serve the settings: applyLocale spreads a locale
 * over the device's fields, and the default folder functions work out paths from the environment
 * without creating anything.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <string_view>

#include "CMN/KPUtil/Numbers.h"

namespace app {

namespace {

std::optional<std::uint64_t> parseSeed(std::string_view text) {
  std::uint64_t value = 0;
  // from_chars takes no sign for an unsigned type, so "-1" is refused. "12x" stops before the end
  // of the text and a number too big for 64 bits sets error, so both are refused as well.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "960x640": both whole numbers from 1 to 8192.
bool parseWindowSize(std::string_view text, int& w, int& h) {
  const auto x = text.find('x');
  if (x == std::string_view::npos) return false;
  const auto part = [](std::string_view t, int& out) {
    // The end check also catches a second "x": "960x640x2" splits at the first one, and "640x2" is
    // not wholly a number.
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), out);
    return !t.empty() && error == std::errc() && end == t.data() + t.size() && out >= 1 && out <= 8192;
  };
  // A failed parse may already have written w or h, as "9000x640" leaves 9000 in w. The caller
  // must drop its result on false, as parseCommandLine does by returning a message.
  return part(text.substr(0, x), w) && part(text.substr(x + 1), h);
}

// Two or three letters, "_", two letters.
bool isLocale(std::string_view text) {
  const auto letters = [](std::string_view part) {
    return std::ranges::all_of(part, [](unsigned char c) { return std::isalpha(c) != 0; });
  };
  const auto bar = text.find('_');
  // For "fr_CA" the bar is at 2 and the size must be 5; for a three-letter language they are 3 and
  // 6. Letter case is left open here because applyLocale evens it out.
  if (bar == std::string_view::npos || bar < 2 || bar > 3 || text.size() != bar + 3) return false;
  return letters(text.substr(0, bar)) && letters(text.substr(bar + 1));
}

std::string caseOf(std::string_view text, int (*change)(int)) {
  std::string out(text);
  // The cast to unsigned char is needed because tolower and toupper are undefined for negative
  // values other than EOF, which a plain char can hold.
  for (char& c : out) c = static_cast<char>(change(static_cast<unsigned char>(c)));
  return out;
}

std::optional<double> parseDuration(std::string_view text) {
  const auto ms = CMN::KPUtil::parseNumber(text);
  // Zero is a valid duration; only negative numbers and texts that parseNumber rejects are
  // refused.
  if (!ms || *ms < 0) return std::nullopt;
  return ms;
}

}  // namespace

// Stops at the first bad argument and returns its message, so nothing half-parsed gets out. A
// repeated option overwrites the earlier one. --help and --version only set flags, so an error
// after them still wins.
std::variant<CommandLine, std::string> parseCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // This list must match the branches below that read value. An option left out of it would see
    // an empty value, and its real value would be read as the next argument.
    const bool takesValue = arg == "--data-dir" || arg == "--resources" || arg == "--seed" ||
                            arg == "--run-for" || arg == "--screenshots" || arg == "--window" ||
                            arg == "--locale" || arg == "--services";
    if (takesValue && i + 1 >= argc) return std::string(arg) + " needs a value";
    // Moves past the value as well, whatever it looks like: in "--seed --debug" the second word is
    // taken as the seed and then refused by parseSeed.
    const std::string_view value = takesValue ? argv[++i] : "";
    if (arg == "--headless") {
      line.headless = true;
    } else if (arg == "--autoplay") {
      line.autoplay = true;
    } else if (arg == "--locale") {
      if (!isLocale(value))
        return "--locale needs a locale such as fr_CA, not \"" + std::string(value) + "\"";
      line.locale = std::string(value);
    } else if (arg == "--offline") {
      line.offline = true;
    } else if (arg == "--services") {
      // An empty value can still arrive, for instance from a quoted empty string in a shell, and
      // gets past the missing-value check above.
      if (value.empty()) return std::string(arg) + " needs a file";
      line.services = std::string(value);
    } else if (arg == "--gallery") {
      line.gallery = true;
    } else if (arg == "--back-key") {
      line.backKey = true;
    } else if (arg == "--debug") {
      line.debug = true;
    } else if (arg == "--help" || arg == "-h") {
      line.help = true;
    } else if (arg == "--version") {
      line.version = true;
    } else if (arg == "--fullscreen") {
      line.fullscreen = true;
    } else if (arg == "--data-dir" || arg == "--resources") {
      if (value.empty()) return std::string(arg) + " needs a folder";
      (arg == "--data-dir" ? line.dataDir : line.resources) = std::string(value);
    } else if (arg == "--screenshots") {
      if (value.empty()) return std::string(arg) + " needs a folder";
      line.screenshots = std::string(value);
    } else if (arg == "--window") {
      if (!parseWindowSize(value, line.windowWidth, line.windowHeight))
        return "--window needs a size such as 960x640, not \"" + std::string(value) + "\"";
    } else if (arg == "--seed") {
      line.seed = parseSeed(value);
      if (!line.seed) return "--seed needs a whole number, not \"" + std::string(value) + "\"";
    } else if (arg == "--run-for") {
      line.runFor = parseDuration(value);
      if (!line.runFor) return "--run-for needs milliseconds, not \"" + std::string(value) + "\"";
    } else {
      return "unknown argument \"" + std::string(arg) + "\"";
    }
  }
  return line;
}

// One string joined from adjacent literals. The defaults are written out by hand, so a change to
// userFolder or to an option has to be repeated here.
std::string usageText() {
  return "usage: morglet-dazer [--headless] [--window WxH] [--screenshots DIR] [--data-dir DIR]\n"
         "                     [--resources DIR] [--seed N] [--run-for MS] [--autoplay] [--locale ll_CC]\n"
         "                     [--services FILE] [--offline] [--gallery] [--back-key] [--fullscreen]\n"
         "                     [--debug] [--version] [--help]\n"
         "  --headless       run on the virtual clock without a window\n"
         "  --window WxH     the window's size in pixels (default 960x640; also the screen of a headless "
         "run)\n"
         "  --screenshots DIR  write a PNG of the screen at each scene change and when the run ends\n"
         "  --data-dir DIR   keep the documents, caches and temporary folders under DIR (default:\n"
         "                   documents in $XDG_DATA_HOME/morglet-dazer or ~/.local/share/morglet-dazer,\n"
         "                   caches and temporary files in $XDG_CACHE_HOME/morglet-dazer or\n"
         "                   ~/.cache/morglet-dazer)\n"
         "  --resources DIR  read the resource tree from DIR (default: the one this build made)\n"
         "  --seed N         seed the random source, for a repeatable run (default: from the clock;\n"
         "                   --debug prints the seed)\n"
         "  --run-for MS     stop after MS milliseconds: virtual time headless (default: 3000; with\n"
         "                   --autoplay, until the story ends), wall time in a window (default: until the\n"
         "                   window is closed)\n"
         "  --autoplay       play the built-in story by itself, a line per step, and end at \"The End\"\n"
         "                   (exit status 1 when it gets stuck); --seed picks its words\n"
         "  --locale ll_CC   the device's language and country, such as fr_FR or en_GB\n"
         "  --gallery        open the gallery of the kit's pieces in place of the story; headless, or with\n"
         "                   --autoplay, it visits every page by itself (a PNG of each with --screenshots)\n"
         "                   and ends\n"
         "  --back-key       Escape (or the mouse's back button) goes back: closes the open overlay, else\n"
         "                   leaves the scene, and ends the app on a scene without a way back\n"
         "  --fullscreen     fill the screen with the window (F11 switches, Escape leaves it)\n"
         "  --services FILE  the addresses of the outside services, a JSON file such as the stand-in\n"
         "                   writes (keys and tokens still come from the build settings)\n"
         "  --offline        reach no outside service: nothing leaves the machine\n"
         "  --debug          print debug lines\n"
         "  --version        print the app's version\n"
         "  --help           print this text\n";
}

// Rebuilds the locale in standard case: "FR_ca" gives the language "fr", the country "CA", the
// identifier "fr_CA" and the interface language "fr-CA".
void applyLocale(const std::string& locale, platform::DeviceInfo& device) {
  const auto bar = locale.find('_');
  const std::string language = caseOf(locale.substr(0, bar), std::tolower);
  // Without a bar, bar + 1 would wrap round to 0 and the whole text would be taken as the country,
  // hence the separate case.
  const std::string country = bar == std::string::npos ? "" : caseOf(locale.substr(bar + 1), std::toupper);
  device.localeLanguage = language;
  device.localeCountry = country;
  device.localeIdentifier = language + "_" + country;
  device.uiLanguage = device.preferredLanguage = language + "-" + country;
}

namespace {

// The app's folder under an XDG base folder, or under its default below the home folder.
std::string userFolder(const char* xdgVariable, const char* belowHome) {
  const char* xdg = std::getenv(xdgVariable);
  // A variable that is set but empty counts as unset; otherwise the folder would land at the root
  // of the file system.
  if (xdg && *xdg) return std::string(xdg) + "/morglet-dazer";
  const char* home = std::getenv("HOME");
  // With no home folder either, the path is relative to the current directory, such as
  // "./.cache/morglet-dazer".
  return std::string(home && *home ? home : ".") + belowHome + "/morglet-dazer";
}

}  // namespace

// With XDG_DATA_HOME unset and HOME at /home/kid this gives /home/kid/.local/share/morglet-dazer.
std::string defaultDataDir() {
  return userFolder("XDG_DATA_HOME", "/.local/share");
}

std::string defaultCacheDir() {
  return userFolder("XDG_CACHE_HOME", "/.cache");
}

}  // namespace app
