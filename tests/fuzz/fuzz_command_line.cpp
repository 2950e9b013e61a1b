// The command line is outside input. The input's bytes are the arguments, each ended by a zero
// byte. Whatever they are, the result is a line whose values are in range or a reason to show.
#include <cmath>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> arguments{"morglet-dazer"};
  const std::string_view text = fuzz::asText(data, size);
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\0', start), text.size());
    arguments.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  std::vector<const char*> argv;
  argv.reserve(arguments.size());
  for (const auto& argument : arguments) argv.push_back(argument.c_str());
  const auto parsed = app::parseCommandLine(static_cast<int>(argv.size()), argv.data());
  if (const auto* reason = std::get_if<std::string>(&parsed)) {
    fuzz::check(!reason->empty(), "a refusal says why");
    return 0;
  }
  const auto& line = std::get<app::CommandLine>(parsed);
  fuzz::check(line.windowWidth >= 1 && line.windowWidth <= 8192 && line.windowHeight >= 1 &&
                  line.windowHeight <= 8192,
              "the window is 1 to 8192 pixels each way");
  fuzz::check(!line.runFor || (std::isfinite(*line.runFor) && *line.runFor >= 0), "a run time is a time");
  fuzz::check(!line.dataDir || !line.dataDir->empty(), "a data folder is named");
  fuzz::check(!line.resources || !line.resources->empty(), "a resource folder is named");
  if (line.locale) {
    platform::DeviceInfo device;
    app::applyLocale(*line.locale, device);
    fuzz::check(device.localeIdentifier.size() == line.locale->size(), "a locale keeps its form");
  }
  return 0;
}
