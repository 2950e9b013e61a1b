#pragma once
#include <algorithm>
#include <cctype>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

namespace support {

// A size field of /proc/self/status ("VmRSS", "VmHWM"), in MB; 0 where /proc does not tell.
inline double statusMB(const std::string& field) {
  std::ifstream status("/proc/self/status");
  const std::string prefix = field + ":";
  for (std::string line; std::getline(status, line);) {
    if (!line.starts_with(prefix)) continue;
    std::istringstream fields(line.substr(prefix.size()));
    double kB = 0;
    fields >> kB;
    return kB / 1024;
  }
  return 0;
}

// The resident set of this process now, in MB.
inline double residentMB() {
  return statusMB("VmRSS");
}

// The high-water mark of the resident set, in MB.
inline double peakResidentMB() {
  return statusMB("VmHWM");
}

// The resident size of the mappings of files whose path holds one of `parts` ("libLLVM"), in MB,
// in the process `process` names in /proc ("self", or a process id).
inline double residentOfFilesMB(const std::string& process, std::initializer_list<std::string> parts) {
  std::ifstream maps("/proc/" + process + "/smaps");
  double kB = 0;
  bool matching = false;
  for (std::string line; std::getline(maps, line);) {
    if (line.starts_with("Rss:")) {
      if (matching) kB += std::stod(line.substr(4));
    } else if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) &&
               line.find('-') < line.find(' ')) {
      matching = std::ranges::any_of(
          parts, [&line](const std::string& part) { return line.find(part) != std::string::npos; });
    }
  }
  return kB / 1024;
}

}  // namespace support
