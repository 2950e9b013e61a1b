/*
 * Both kinds of draw advance one shared generator with a fixed starting seed, so an extra draw
 * anywhere changes the results of the draws after it.
 */
#include "platform/core/Random.h"

#include <random>
#include <utility>

namespace platform {
namespace {
std::mt19937_64& engine() {
  static std::mt19937_64 generator(0x6d6f72676c6574ULL);
  return generator;
}
}  // namespace

void seedRandom(std::uint64_t seed) {
  engine().seed(seed);
}

int randomInt(int lo, int hi) {
  if (hi < lo) std::swap(lo, hi);
  return std::uniform_int_distribution<int>(lo, hi)(engine());
}

double randomReal() {
  return std::uniform_real_distribution<double>(0.0, 1.0)(engine());
}

}  // namespace platform
