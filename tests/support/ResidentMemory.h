#pragma once
#include <fstream>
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

}  // namespace support
