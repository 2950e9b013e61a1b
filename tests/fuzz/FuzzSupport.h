#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/Log.h"

// What every fuzz target shares: the input as text, quiet logs, and checks of what a parser promises.
namespace fuzz {

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Parsers log every fault they meet; millions of inputs would drown the fuzzer's own report.
inline void quietLogs() {
  static const bool quiet = [] {
    platform::setLogSink([](const std::string&) {});
    return true;
  }();
  (void)quiet;
}

// A broken promise stops the run like a crash, so the fuzzer keeps the input that broke it.
inline void check(bool holds, const char* promise) {
  if (holds) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", promise);
  std::abort();
}

}  // namespace fuzz
