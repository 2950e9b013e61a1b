#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Every line the app prints goes through here, so tests can read what was logged.
using LogSink = std::function<void(const std::string&)>;

void logLine(const std::string& line);

// Replaces the sink; returns the previous one. The default sink writes to stdout.
LogSink setLogSink(LogSink sink);

// Collects the lines logged while it lives, and still passes them to the previous sink when asked.
class LogCapture {
 public:
  explicit LogCapture(bool echo = false);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(std::string_view text) const;
  int count(std::string_view text) const;
  void clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
  LogSink previous_;
};

}  // namespace platform
