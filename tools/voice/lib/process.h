#pragma once

#include <string>
#include <vector>

namespace morglet::voice {

// Runs a program (found on PATH, no shell between) and returns what it printed on stdout. Its stderr
// goes to /dev/null unless keepStderr is set. Throws when it cannot start or exits with a failure.
std::string runProgram(const std::vector<std::string>& argv, bool keepStderr = false);

// A fresh folder under the system's temporary folder, removed with everything in it when this ends.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace morglet::voice
