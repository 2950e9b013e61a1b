/*
 * Edits sample buffers by converting durations to sample counts and clamping ranges to what the
 * buffer holds.
 */
#include "pcm.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace morglet::voice {

// Rounds to the nearest sample, and negative times count as 0: 0.1 s at 22050 Hz is 2205.
size_t Pcm::samplesFor(double s) const {
  return size_t(std::lround(std::max(0.0, s) * rate));
}

Pcm slice(const Pcm& pcm, size_t begin, size_t end) {
  // Clamping end first, then begin to end, turns a reversed or out-of-range request into an empty
  // slice.
  end = std::min(end, pcm.samples.size());
  begin = std::min(begin, end);
  Pcm out{pcm.rate, {}};
  out.samples.assign(pcm.samples.begin() + long(begin), pcm.samples.begin() + long(end));
  return out;
}

void fadeEdges(Pcm& pcm, double fadeSeconds) {
  // Limited to half the sound so that the two ramps never overlap. With n = 4 the gains run 0,
  // 0.25, 0.5, 0.75 inward from each edge.
  const size_t n = std::min(pcm.samplesFor(fadeSeconds), pcm.samples.size() / 2);
  const size_t size = pcm.samples.size();
  for (size_t i = 0; i < n; ++i) {
    const double gain = double(i) / double(n);
    pcm.samples[i] = int16_t(std::lround(pcm.samples[i] * gain));
    pcm.samples[size - 1 - i] = int16_t(std::lround(pcm.samples[size - 1 - i] * gain));
  }
}

void trimLeadingSilence(Pcm& pcm, int threshold) {
  auto loud = std::find_if(pcm.samples.begin(), pcm.samples.end(),
                           [threshold](int16_t s) { return std::abs(int(s)) > threshold; });
  // A sample equal to the threshold counts as silence; when none is louder, everything is erased.
  pcm.samples.erase(pcm.samples.begin(), loud);
}

void trimTrailingSilence(Pcm& pcm, int threshold) {
  auto loud = std::find_if(pcm.samples.rbegin(), pcm.samples.rend(),
                           [threshold](int16_t s) { return std::abs(int(s)) > threshold; });
  // base() points just past the last loud sample, so that sample stays; with no loud one it is
  // begin() and the buffer empties.
  pcm.samples.erase(loud.base(), pcm.samples.end());
}

void appendSilence(Pcm& pcm, double seconds) {
  pcm.samples.resize(pcm.samples.size() + pcm.samplesFor(seconds), 0);
}

}  // namespace morglet::voice
