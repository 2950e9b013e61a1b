#include "app/CommandLine.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

#include "CMN/KPUtil/Numbers.h"

namespace app {

namespace {

std::optional<std::uint64_t> parseSeed(std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "960x640": both whole numbers from 1 to 8192.
bool parseWindowSize(std::string_view text, int& w, int& h) {
  const auto x = text.find('x');
  if (x == std::string_view::npos) return false;
  const auto part = [](std::string_view t, int& out) {
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), out);
    return !t.empty() && error == std::errc() && end == t.data() + t.size() && out >= 1 && out <= 8192;
  };
  return part(text.substr(0, x), w) && part(text.substr(x + 1), h);
}

std::optional<double> parseDuration(std::string_view text) {
  const auto ms = CMN::KPUtil::parseNumber(text);
  if (!ms || *ms < 0) return std::nullopt;
  return ms;
}

}  // namespace

std::variant<CommandLine, std::string> parseCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool takesValue =
        arg == "--data-dir" || arg == "--resources" || arg == "--seed" || arg == "--run-for" ||
        arg == "--screenshots" || arg == "--window";
    if (takesValue && i + 1 >= argc) return std::string(arg) + " needs a value";
    const std::string_view value = takesValue ? argv[++i] : "";
    if (arg == "--headless") {
      line.headless = true;
    } else if (arg == "--debug") {
      line.debug = true;
    } else if (arg == "--help" || arg == "-h") {
      line.help = true;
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

std::string usageText() {
  return "usage: morglet-dazer [--headless] [--window WxH] [--screenshots DIR] [--data-dir DIR]\n"
         "                     [--resources DIR] [--seed N] [--run-for MS] [--debug] [--help]\n"
         "  --headless       run on the virtual clock without a window\n"
         "  --window WxH     the window's size in pixels (default 960x640; also the screen of a headless run)\n"
         "  --screenshots DIR  write a PNG of the screen at each scene change and when the run ends\n"
         "  --data-dir DIR   keep the documents, caches and temporary folders under DIR\n"
         "                   (default: $XDG_DATA_HOME/morglet-dazer or ~/.local/share/morglet-dazer)\n"
         "  --resources DIR  read the resource tree from DIR (default: the one this build made)\n"
         "  --seed N         seed the random source, for a repeatable run\n"
         "  --run-for MS     stop after MS milliseconds: virtual time headless (default: 3000), wall time\n"
         "                   in a window (default: until the window is closed)\n"
         "  --debug          print debug lines\n"
         "  --help           print this text\n";
}

std::string defaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) return std::string(xdg) + "/morglet-dazer";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.local/share/morglet-dazer";
}

}  // namespace app
