/*
 * Sends each logged line to one replaceable sink. A capture puts its own sink in place and
 * restores the earlier one when destroyed, so nested captures must end in reverse order.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace platform {
namespace {

void writeToStdout(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

LogSink& sink() {
  static LogSink current = writeToStdout;
  return current;
}

}  // namespace

void logLine(const std::string& line) {
  sink()(line);
}

LogSink setLogSink(LogSink next) {
  LogSink previous = std::move(sink());
  sink() = next ? std::move(next) : LogSink(writeToStdout);
  return previous;
}

LogCapture::LogCapture(bool echo) {
  // The earlier sink must be in previous_ before the lambda that calls it is installed.
  previous_ = setLogSink(nullptr);
  setLogSink([this, echo](const std::string& line) {
    lines_.push_back(line);
    if (echo) previous_(line);
  });
}

LogCapture::~LogCapture() {
  setLogSink(std::move(previous_));
}

bool LogCapture::contains(std::string_view text) const {
  return count(text) > 0;
}

int LogCapture::count(std::string_view text) const {
  int n = 0;
  // A line that holds the text twice still counts once.
  for (const auto& line : lines_) n += line.find(text) != std::string::npos ? 1 : 0;
  return n;
}

}  // namespace platform
