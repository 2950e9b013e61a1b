/*
 * Finds the lag at which the opening of a decoded sound best matches its source, by trying each
 * lag in turn.
 */
#include "mp3_delay.h"

#include <algorithm>
#include <cmath>

#include "tool_error.h"

namespace morglet::voice {

namespace {

constexpr double kWindowSeconds = 0.6;
constexpr double kMinimumMatch = 0.9;

// Dividing by both energies makes the result independent of loudness; a silent window scores 0.
// The caller must keep lag + window within decoded.
double correlation(const Pcm& source, const Pcm& decoded, size_t lag, size_t window) {
  double cross = 0, a = 0, b = 0;
  for (size_t i = 0; i < window; ++i) {
    const double s = source.samples[i];
    const double d = decoded.samples[i + lag];
    cross += s * d;
    a += s * s;
    b += d * d;
  }
  return (a > 0 && b > 0) ? cross / std::sqrt(a * b) : 0.0;
}

}  // namespace

size_t measureDelay(const Pcm& source, const Pcm& decoded, size_t maxLag) {
  if (source.rate != decoded.rate) throw ToolError("decoded sound has another sample rate than its source");
  const size_t window = std::min(source.samples.size(), source.samplesFor(kWindowSeconds));
  // This check also keeps the unsigned subtraction below from wrapping.
  if (window == 0 || decoded.samples.size() < window)
    throw ToolError("decoded sound is shorter than its source");
  // The window must still fit at the last lag: 14000 decoded samples and a window of 13230 allow
  // lags up to 770.
  const size_t lastLag = std::min(maxLag, decoded.samples.size() - window);
  size_t best = 0;
  double bestMatch = -1;
  for (size_t lag = 0; lag <= lastLag; ++lag) {
    const double match = correlation(source, decoded, lag, window);
    // The strict comparison keeps the smallest lag on a tie.
    if (match > bestMatch) {
      bestMatch = match;
      best = lag;
    }
  }
  if (bestMatch < kMinimumMatch) throw ToolError("decoded sound does not match its source");
  return best;
}

}  // namespace morglet::voice
