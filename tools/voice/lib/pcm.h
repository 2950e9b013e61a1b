#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace morglet::voice {

// Mono 16-bit sound in memory.
struct Pcm {
  int rate = 22050;
  std::vector<int16_t> samples;

  double seconds() const { return rate > 0 ? double(samples.size()) / rate : 0.0; }
  size_t samplesFor(double seconds) const;
};

Pcm slice(const Pcm& pcm, size_t begin, size_t end);
// Short ramps at both ends, so that a piece cut out of running speech starts and stops without a click.
void fadeEdges(Pcm& pcm, double fadeSeconds);
void trimLeadingSilence(Pcm& pcm, int threshold);
void trimTrailingSilence(Pcm& pcm, int threshold);
void appendSilence(Pcm& pcm, double seconds);

}  // namespace morglet::voice
